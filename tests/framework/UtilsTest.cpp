/*
 * Checks the helpers in YmUtils and ResourceManager: date differences, weighted choice, string
 * splitting, point conversion, sprites, skeleton animations and the id and name tables. The pure
 * functions are called directly with tables of inputs and results, while those that build nodes
 * run under a harness, with a scene on show where frames must advance. Some tests change state
 * shared by the whole process, namely the time zone, the random seed and the loaded skeleton
 * folders, so they set or restore it themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>

#include "data/GoodKind.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/Factory.h"
#include "framework/ResourceManager.h"
#include "framework/YmEngine.h"
#include "framework/YmScene.h"
#include "framework/YmUtils.h"
#include "support/Harness.h"

using engine::Vec2;

namespace {

TEST(YmUtils, DateDiffDayCountsCalendarDays)
{
    struct Case {
        const char* a;
        const char* b;
        int days;
    };
    // Each result is a minus b in days, so an earlier first date gives a negative count. An empty
    // first date gives -99999 even when both are empty, so it is tested before the second, which
    // gives 99999. The 1600 and 1900 rows pin the Gregorian rule: 1600 has a 29 February, 1900
    // does not.
    const Case cases[] = {
        {"2024-3-1", "2024-2-29", 1},
        {"2024-3-1", "2024-3-1", 0},
        {"2023-3-1", "2023-2-28", 1},
        {"2024-1-1", "2023-12-31", 1},
        {"2023-12-31", "2024-1-1", -1},
        {"2025-1-1", "2024-1-1", 366},
        {"2024-3-31", "2024-3-30", 1},
        {"2024-10-27", "2024-10-26", 1},
        {"2024-11-5", "2024-3-5", 245},
        {"", "2024-1-1", -99999},
        {"2024-1-1", "", 99999},
        {"", "", -99999},
        // Out-of-range fields roll over like the C calendar; malformed text is the epoch day.
        {"2024-13-1", "2024-12-1", 31},
        {"2024-2-30", "2024-3-1", 0},
        {"2024-3-0", "2024-2-29", 0},
        {"1600-3-1", "1600-2-28", 2},
        {"1900-3-1", "1900-2-28", 1},
        {"1969-12-31", "1970-1-1", -1},
        {"junk", "1970-1-2", -1},
        {"2024-3", "1970-1-1", 0},
        // A corrupt save date saturates instead of wrapping.
        {"99999999999999999999-1-1", "1970-1-1", INT_MAX},
        {"1970-1-1", "-2147483648-1-1", INT_MAX},
        {"-2147483648-1-1", "2147483647-12-31", INT_MIN},
    };
    // Under a zone with daylight saving the day counts stay whole.
    const char* oldTz = std::getenv("TZ");
    // Copied because setenv may overwrite or release the text that getenv returned; after the loop
    // oldTz serves only as a null test.
    std::string saved = oldTz ? oldTz : "";
    for (const char* tz : {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT,M3.2.0,M11.1.0"}) {
        setenv("TZ", tz, 1);
        // Makes the C library's local time functions take up the zone just set.
        tzset();
        for (const auto& c : cases)
            EXPECT_EQ(YmUtils::DateDiffDay(c.a, c.b), c.days) << tz << ": " << c.a << " - " << c.b;
    }
    // A variable that was absent is removed again rather than left empty, since an empty TZ is not
    // the same as none.
    if (oldTz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    // Without this call, later tests in the process could still run under the last zone of the
    // loop.
    tzset();
}

TEST(YmUtils, RandomChooseByWeight)
{
    // A fixed seed makes the 3000 draws repeatable, so the share checked at the end does not vary
    // from run to run.
    engine::Random::seed(7);
    EXPECT_EQ(YmUtils::RandomChoose({}), -1);
    // A single entry is chosen even with weight 0, but several entries that sum to 0 give -1, like
    // an empty list.
    EXPECT_EQ(YmUtils::RandomChoose({0.f}), 0);
    EXPECT_EQ(YmUtils::RandomChoose({0.f, 0.f}), -1);
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 3000; ++i) {
        EXPECT_EQ(YmUtils::RandomChoose({0.f, 0.f, 5.f}), 2);
        int k = YmUtils::RandomChoose({1.f, 0.f, 3.f});
        // Must stop the test, because a result of -1 would index in front of counts.
        ASSERT_GE(k, 0);
        ++counts[k];
    }
    EXPECT_EQ(counts[1], 0); // a zero weight is never chosen
    // Index 2 has weight 3 of a total of 4, so its expected share is 0.75.
    EXPECT_NEAR(counts[2] / 3000.0, 0.75, 0.04);
}

TEST(YmUtils, SpliteStringKeepsEmptyPieces)
{
    using V = std::vector<std::string>;
    // Each separator found adds one piece, so three commas give four, one of them empty. By the
    // same rule a trailing separator yields a last empty piece and an empty text yields one empty
    // piece.
    EXPECT_EQ(YmUtils::SpliteString("a,b,,c", ","), (V{"a", "b", "", "c"}));
    EXPECT_EQ(YmUtils::SpliteString("a,", ","), (V{"a", ""}));
    EXPECT_EQ(YmUtils::SpliteString("", ","), (V{""}));
    // A separator of several characters is matched as a whole, and an empty one does not split at
    // all.
    EXPECT_EQ(YmUtils::SpliteString("1;;2", ";;"), (V{"1", "2"}));
    EXPECT_EQ(YmUtils::SpliteString("abc", ""), (V{"abc"}));
}

TEST(YmUtils, PointsRotateCounterClockwiseAndConvertBetweenNodes)
{
    // The first argument is the centre and the second the point: the offset (10, 0) turned by 90
    // degrees becomes (0, 10), which gives (10, 20).
    Vec2 r = YmUtils::RotatePoint(Vec2(10, 10), Vec2(20, 10), 90.f);
    EXPECT_NEAR(r.x, 10.f, 1e-4f);
    EXPECT_NEAR(r.y, 20.f, 1e-4f);
    engine::RefPtr<engine::Node> parent(engine::Node::create());
    engine::Node* a = engine::Node::create();
    engine::Node* b = engine::Node::create();
    parent->addChild(a);
    parent->addChild(b);
    a->setPosition(100, 50);
    b->setPosition(-20, 10);
    b->setScale(2.f);
    // The point goes from a's space to b's. In the parent a's origin is (100, 50); relative to b
    // that is (120, 40), and b's scale of 2 halves it to (60, 20).
    Vec2 p = YmUtils::TransPoint(b, a, Vec2(0, 0)); // a's origin seen from b
    EXPECT_NEAR(p.x, 60.f, 1e-4f);
    EXPECT_NEAR(p.y, 20.f, 1e-4f);
    engine::AutoreleasePool::shared().drain(); // no frame runs here to drain it
}

TEST(YmUtils, RepeatSpriteScaleIsTruncatedToTwoDecimals)
{
    kftest::HarnessOptions opt;
    opt.resourceRoot = kftest::Harness::FixtureDir("framework");
    opt.searchPaths = {"res"};
    kftest::Harness h(opt);
    // Panel.png is 32 x 16: 37.5 / 32 = 1.171875 -> 1.17; 15.99 / 16 = 0.999 -> 0.99.
    engine::RefPtr<engine::Sprite> s(YmUtils::CreateRepeatSprite("Images/Panel.png", 300, 60, 37.5f, 15.99f));
    ASSERT_TRUE(s);
    EXPECT_FLOAT_EQ(s->getScaleX(), 1.17f);
    EXPECT_FLOAT_EQ(s->getScaleY(), 0.99f);
    // The repeated area is the content size and stays at 300 x 60; the tile size shows up only in
    // the node's scale.
    EXPECT_EQ(s->getContentSize(), engine::Size(300, 60));
    EXPECT_EQ(YmUtils::CreateRepeatSprite("Images/None.png", 1, 1, 1, 1), nullptr);
}

// A running screen to put nodes under, so their actions and animations advance.
YmScene* ShowEmptyScreen(kftest::Harness& h)
{
    YmScene* scene = YmEngine::getInstance()->createComponentScene(nullptr);
    YmEngine::getInstance()->loadScene(scene);
    // The scene becomes the running one in this frame, so nodes the caller adds afterwards start
    // to animate.
    h.Step();
    return scene;
}

TEST(ResourceManager, UnlockBubblePulsesTwiceThenRestsASecond)
{
    kftest::Harness h;
    YmScene* scene = ShowEmptyScreen(h);
    engine::Sprite* bubble = ResourceManager::CreateNewUnlockBubble(0.5f);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->getName(), "UnlockBubble");
    EXPECT_FLOAT_EQ(bubble->getScale(), 0.5f);
    EXPECT_EQ(bubble->getPosition(), Vec2(0, 0));
    scene->mMainLayer->addChild(bubble);

    // One cycle is 0.2 + 0.25 + 0.2 + 0.25 + 1 = 1.9 s: two peaks at 1.2 x, then a still second.
    float peak = 0.f, low = 1.f;
    int peaks = 0, longestRest = 0, rest = 0;
    bool rising = false;
    float last = bubble->getScaleX();
    // A cycle of 1.9 s is 85.5 frames at 45 a second, rounded up to 86, so the loop covers two
    // whole cycles.
    for (int frame = 0; frame < 2 * 86; ++frame) {
        h.Step();
        float s = bubble->getScaleX();
        EXPECT_FLOAT_EQ(bubble->getScaleY(), s);
        peak = std::max(peak, s);
        low = std::min(low, s);
        // A peak is counted on the first frame that shrinks after one that grew; frames of equal
        // scale clear the rising flag.
        if (rising && s < last) ++peaks;
        rising = s > last;
        // Compares exactly, so the last shrink has to land on 0.5 itself for the rest to be
        // counted. The dip between the two pulses is too short to rival the still second.
        rest = (s == 0.5f) ? rest + 1 : 0;
        longestRest = std::max(longestRest, rest);
        last = s;
    }
    EXPECT_NEAR(peak, 0.6f, 0.005f);
    EXPECT_NEAR(low, 0.5f, 1e-4f);
    EXPECT_EQ(peaks, 4);        // two per cycle over two cycles
    EXPECT_GE(longestRest, 43); // about 45 frames of the still second
    EXPECT_LE(longestRest, 47);
}

TEST(YmUtils, OnceAnimationPlaysItsOwnCountThenLeavesItsParent)
{
    kftest::HarnessOptions opt;
    opt.resourceRoot = kftest::Harness::FixtureDir("skeleton");
    opt.searchPaths = {};
    kftest::Harness h(opt);
    YmScene* scene = ShowEmptyScreen(h);
    YmUtils::LoadSkeletonFolder("Sample");

    // "Jump" plays once (half a second), "Wave" loops.
    engine::RefPtr<skeleton::Armature> once(
        YmUtils::CreateOnceSkeletonAnimation(Vec2(30, 40), "Sample", "Jump"));
    engine::RefPtr<skeleton::Armature> looping(
        YmUtils::CreateOnceSkeletonAnimation(Vec2(0, 0), "Sample", "Wave"));
    ASSERT_TRUE(once && looping);
    EXPECT_EQ(once->getName(), "Sample");
    EXPECT_EQ(once->getPosition(), Vec2(30, 40));
    EXPECT_EQ(once->getParent(), nullptr); // the caller adds it
    scene->mMainLayer->addChild(once.get());
    scene->mMainLayer->addChild(looping.get());
    // Nine frames are 0.2 s, inside the half second of "Jump"; the 45 frames after that take it
    // well past its end, while the looping one must still be attached.
    h.Step(9);
    EXPECT_EQ(once->getParent(), scene->mMainLayer); // still playing
    h.Step(45);
    EXPECT_EQ(once->getParent(), nullptr);
    EXPECT_EQ(looping->getParent(), scene->mMainLayer);
    EXPECT_EQ(YmUtils::CreateOnceSkeletonAnimation(Vec2(), "Sample_Missing", "Jump"), nullptr);
}

TEST(ResourceManager, IdsIconsAndAreas)
{
    struct Case {
        int id;
        int type;
        const char* icon;
    };
    // In these rows the type is the id divided by 100 with the remainder dropped: 99 gives 0, 199
    // gives 1 and 1001 gives 10. The icon is narrower than the type: 4 and 1001 belong to types
    // that have icons elsewhere in the table, yet their own name is empty.
    const Case cases[] = {
        {1, 0, "Global_Gold"},
        {2, 0, "Global_Gem"},
        {3, 0, "Global_RMB"},
        {4, 0, ""},
        {99, 0, ""},
        {100, 1, "Icon_Weapon_100"},
        {199, 1, "Icon_Weapon_199"},
        {201, 2, "Icon_Item_201"},
        {301, 3, "Icon_Ship_301"},
        {401, 4, "Icon_Pet_401"},
        {500, 5, ""},
        {1000, 10, "Global_SlotItem"},
        {1001, 10, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(KindOfGood(c.id)), c.type) << c.id;
        EXPECT_EQ(ResourceManager::GetIconName(c.id), c.icon) << c.id;
    }
    // The areas follow (level - 1) / 10 + 1, truncated toward zero: 10 gives 1, 11 gives 2, and 0
    // still gives 1. For -9 it is -10 / 10 + 1 = 0. The INT_MIN row expects the result without
    // wrap-around, although level - 1 does not fit an int there.
    for (auto [level, area] : {std::pair{0, 1},
                               {1, 1},
                               {10, 1},
                               {11, 2},
                               {20, 2},
                               {21, 3},
                               {30, 3},
                               {-9, 0},
                               {-20, -1},
                               {INT_MIN, -214748363}})
        EXPECT_EQ(ResourceManager::GetAreaByLevel(level), area) << level;
}

TEST(ResourceManager, PackageTable)
{
    EXPECT_EQ(ResourceManager::GetPkgJsonName(Pkg_Weapon_104), "Pkg_Weapon_104");
    EXPECT_EQ(ResourceManager::GetPkgObjectID(Pkg_Weapon_104), 104);
    EXPECT_EQ(ResourceManager::GetPkgJsonName(Pkg_Failed), "Pkg_Failed");
    EXPECT_EQ(ResourceManager::GetPkgObjectID(Pkg_Failed), 105);
    EXPECT_EQ(ResourceManager::GetPkgJsonName(Pkg_AssistsFree), "Pkg_AssistsFree");
    // A package without an entry yields an empty name or an object id of 0, and so do numbers cast
    // to the enum, such as 31 and 10, for the name.
    EXPECT_EQ(ResourceManager::GetPkgJsonName(Pkg_Login), "");
    EXPECT_EQ(ResourceManager::GetPkgObjectID(Pkg_Gem), 0);
    EXPECT_EQ(ResourceManager::GetPkgJsonName(static_cast<EPkgType>(31)), "");
    EXPECT_EQ(ResourceManager::GetPkgJsonName(static_cast<EPkgType>(10)), "");
}

TEST(ResourceManager, SkeletonFoldersLoadOncePerProcess)
{
    kftest::Harness h;
    // As a process starts: no folder loaded yet (an earlier test may have loaded them).
    skeleton::Factory::getInstance()->clear();
    // Cleared together with the factory, so that the record of loaded folders matches the data
    // actually held.
    ResourceManager::mSkeletonFolder.clear();
    ResourceManager::PreloadSkeletonsGame();
    size_t afterGame = ResourceManager::mSkeletonFolder.size();
    ResourceManager::PreloadSkeletonsUI();
    ResourceManager::PreloadSkeletonsUI();
    // 15 battle folders and 6 menu folders share "Animation/RollAward".
    EXPECT_GE(afterGame, 15u);
    // Six menu folders less the shared one add 5, and the second PreloadSkeletonsUI adds nothing.
    EXPECT_EQ(ResourceManager::mSkeletonFolder.size(), afterGame + 5);
    // Returns 0 for a folder already marked and 1 for one newly marked, so the missing folder
    // gives 1 once and 0 after that.
    EXPECT_EQ(ResourceManager::PreloadSkeletonsFolder("Animation/RollAward"), 0);
    EXPECT_EQ(ResourceManager::PreloadSkeletonsFolder("Animation/NoSuchFolder_Test"), 1);
    EXPECT_EQ(ResourceManager::PreloadSkeletonsFolder("Animation/NoSuchFolder_Test"), 0);
    // A folder that does not exist is still marked; building from it fails quietly.
    EXPECT_EQ(YmUtils::CreateOnceSkeletonAnimation(Vec2(), "NoSuchArmature_Test", "play"), nullptr);
}

} // namespace
