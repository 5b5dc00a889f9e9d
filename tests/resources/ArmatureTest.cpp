// Every armature the game builds, read by the real skeleton runtime from the
// built tree: it builds, plays the animations the code names, shows pictures,
// and an enemy's art covers its hit box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/TableManager.h"
#include "data/TableRecords.h"
#include "engine/app/Director.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/backend/SdlRenderBackend.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/Factory.h"
#include "support/Harness.h"

namespace fs = std::filesystem;

namespace {

// Loads every animation folder of the built tree before a test and empties the factory after it,
// so tests can build armatures by name alone.
class ArmatureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The factory is a singleton, so data left by earlier code could hide a folder that lacks
        // an armature.
        skeleton::Factory::getInstance()->clear();
        // Each entry is taken for a folder with both files in it; a stray file here fails the
        // set-up, and the test body is then not run.
        for (const auto& e : fs::directory_iterator(fs::path(KESTRAFIN_ROOT_DIR) / "res" / "Animation")) {
            const std::string folder = "Animation/" + e.path().filename().string();
            ASSERT_NE(skeleton::Factory::getInstance()->loadSkeletonData(folder + "/skeleton.xml"), nullptr)
                << folder;
            ASSERT_NE(skeleton::Factory::getInstance()->loadTextureAtlas(folder + "/texture.xml"), nullptr)
                << folder;
        }
    }
    void TearDown() override { skeleton::Factory::getInstance()->clear(); }

    /// Builds the armature, checks its animations exist and play, returns it (null on failure).
    skeleton::Armature* Build(const std::string& name, const std::vector<std::string>& anims)
    {
        // Callers that go on using the result hold it in a RefPtr.
        skeleton::Armature* a = skeleton::Factory::getInstance()->buildArmature(name);
        EXPECT_NE(a, nullptr) << name;
        if (!a) return nullptr;
        std::vector<std::string> have = a->getAnimation()->getAnimationNames();
        for (const auto& an : anims) {
            EXPECT_NE(std::find(have.begin(), have.end(), an), have.end()) << name << " lacks " << an;
            EXPECT_NE(a->getAnimation()->play(an), nullptr) << name << "/" << an;
            // Moves time on so that the animation is really applied, not just started. The last
            // name in the list is left playing.
            a->advanceTime(0.1f);
        }
        return a;
    }

    // As a member it is constructed before SetUp and destroyed after TearDown, so it outlives the
    // factory's use in both.
    kftest::Harness h;
};

} // namespace

TEST_F(ArmatureTest, EveryArmatureTheCodeNamesBuildsAndPlays)
{
    // The order of the names counts: the first one is the pose whose size is measured below.
    const std::map<std::string, std::vector<std::string>> named = {
        {"PlayerShip_301", {"Idle"}},
        {"PlayerShip_301-role", {"Idle", "atk"}},
        {"PlayerShip_301-guns", {"Idle", "atk"}},
        {"PlayerShip_301_hudun", {"baohudun"}},
        {"Pet_401", {"idle", "atk"}},
        {"Pet_402", {"idle", "atk"}},
        {"Pet_403", {"idle", "atk"}},
        {"HealEffect", {"HealEffect"}},
        {"WinEffect", {"Start"}},
        {"ComboAward", {"ComboAward"}},
        {"boom", {"boom1", "boom2", "boom3", "boom4", "boom5", "boom6"}},
        {"LevelEffectBoss", {"Start"}},
        {"LevelEffectEnemys", {"Start"}},
        {"LevelEffectBaozou", {"Start"}},
        {"GoldEffect", {"GoldEffect"}},
        {"SelectEffect", {"Floor", "Light"}},
        {"RollAward", {"Start"}},
        {"Freeze", {"XueHua"}},
        {"Laser", {"Start_Idle", "End_Idle"}},
        {"UIEffect", {"Splash"}},
        {"UISelectEffect", {"Idle"}},
        {"PkgEffect", {"IconEffect"}},
        {"BtnSelect", {"Idle"}},
        {"RollBtnFX", {"Idle"}},
        {"GetAllBtnFX", {"Idle"}},
    };
    for (const auto& [name, anims] : named) {
        engine::RefPtr<skeleton::Armature> a = Build(name, anims);
        // Build has already recorded the failure, so the remaining armatures still get their turn.
        if (!a) continue;
        // Build left the last animation of the list playing, so the first is started again before
        // measuring.
        a->getAnimation()->play(anims.front());
        a->advanceTime(0.02f);
        engine::Rect box = a->getLocalBounds();
        EXPECT_GT(box.size.width, 4) << name << " shows nothing";
        EXPECT_GT(box.size.height, 4) << name << " shows nothing";
    }
}

TEST_F(ArmatureTest, ShipRidersFindTheirBonesAndSlots)
{
    engine::RefPtr<skeleton::Armature> ship = Build("PlayerShip_301", {"Idle"});
    engine::RefPtr<skeleton::Armature> guns = Build("PlayerShip_301-guns", {"Idle"});
    // Both pointers are dereferenced from here on, so a failed build must end the test.
    ASSERT_TRUE(ship && guns);
    ASSERT_NE(ship->getBone("md"), nullptr);
    ASSERT_NE(guns->getBone("gun"), nullptr);
    ASSERT_NE(guns->getSlot("gun"), nullptr);
    // The bob moves the riders' anchor bone: two poses half a cycle apart differ.
    ship->getAnimation()->play("Idle");
    // A step of zero applies the starting pose without moving time, which gives y0 a fixed
    // reference.
    ship->advanceTime(0.f);
    float y0 = ship->getBone("md")->getPosition().y;
    // A full cycle would bring the bone back to the same height and prove nothing.
    ship->advanceTime(0.75f);
    EXPECT_NE(ship->getBone("md")->getPosition().y, y0);
    // The muzzle (80, -10) sits at the barrel's far end: the gun picture reaches it.
    engine::Rect gunBox = guns->getLocalBounds();
    // Allows the picture to end up to 5 units short of the muzzle's x of 80. The near end must
    // start at 10 or less, so the picture spans the barrel and does not float at its tip.
    EXPECT_GE(gunBox.getMaxX(), 75);
    EXPECT_LE(gunBox.getMinX(), 10);
}

TEST_F(ArmatureTest, EnemyArtCoversItsHitBox)
{
    // Starts from empty tables, so the two checks below load the enemy data afresh.
    TableManager::ClearAllTables();
    TableManager::CheckEnemy();
    TableManager::CheckResEnemy();
    int checked = 0;
    for (int id : {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20, 23, 24, 901, 1001, 8888}) {
        TResEnemy* res = TableManager::GetResEnemy(id);
        ASSERT_NE(res, nullptr) << id;
        engine::RefPtr<skeleton::Armature> a = Build(res->_string("mAnimation"), {"Idle"});
        if (!a) continue;
        // The scale is set before the bounds are taken, because mBox is compared as written,
        // without being multiplied by mScale.
        a->setScale(res->_float("mScale"));
        a->getAnimation()->play("Idle");
        a->advanceTime(0.f);
        engine::Rect art = a->getBoundingBox();
        engine::Rect hit = engine::RectFromString(res->_string("mBox"));
        // The box is what bullets hit: it must lie on the picture and not be far bigger or smaller.
        EXPECT_TRUE(art.containsPoint(engine::Vec2(hit.getMidX(), hit.getMidY()))) << id;
        // For art 100 wide and 100 high, the box must be between 50 and 130 wide and between 40
        // and 130 high, limits excluded.
        EXPECT_GT(hit.size.width, art.size.width * 0.5f) << id;
        EXPECT_LT(hit.size.width, art.size.width * 1.3f) << id;
        EXPECT_GT(hit.size.height, art.size.height * 0.4f) << id;
        EXPECT_LT(hit.size.height, art.size.height * 1.3f) << id;
        ++checked;
    }
    // Armatures that fail to build are skipped above; the count shows that all 22 ids were really
    // compared.
    EXPECT_EQ(checked, 22);
    TableManager::ClearAllTables();
}

TEST_F(ArmatureTest, EveryEnemyAndEffectDrawsOnScreen)
{
    // A gallery: one armature per cell of a 6 x 4 grid, drawn by the software backend.
    const std::vector<std::pair<std::string, std::string>> shown = {
        {"PlayerShip_301", "Idle"},
        {"PlayerShip_301-role", "Idle"},
        {"PlayerShip_301-guns", "atk"},
        {"Pet_401", "idle"},
        {"Pet_402", "idle"},
        {"Pet_403", "idle"},
        {"Enemy_Scarab", "Idle"},
        {"Enemy_Skimmer", "Idle"},
        {"Enemy_Beetle", "Idle"},
        {"Enemy_Carrier", "Idle"},
        {"Enemy_Larva", "Idle"},
        {"Enemy_Drone", "Idle"},
        {"Enemy_Gunner", "Idle"},
        {"Enemy_Turret", "Idle"},
        {"Enemy_Mantis", "Idle"},
        {"Enemy_Wasp", "Idle"},
        {"Enemy_Queen", "Idle"},
        {"Enemy_Titan", "Idle"},
        {"Enemy_Chest", "Idle"},
        {"EnemyShot_3", "Idle"},
        {"boom", "boom3"},
        {"Freeze", "XueHua"},
        {"PlayerShip_301_hudun", "baohudun"},
        {"Laser", "Start_Idle"},
    };
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    // The 1024 x 576 screen gives cells about 170.7 wide and 144 high; the 24 entries fill the
    // grid exactly.
    const float cw = 1024.f / 6, ch = 576.f / 4;
    for (size_t i = 0; i < shown.size(); ++i) {
        skeleton::Armature* a = skeleton::Factory::getInstance()->buildArmature(shown[i].first);
        ASSERT_NE(a, nullptr) << shown[i].first;
        engine::Rect b = a->getLocalBounds();
        // Shrinks to fit with 10 units to spare but never enlarges. Bounds of 320 x 200 give
        // min(1, 0.50, 0.67), so about 0.50. The inner max avoids dividing by zero when the bounds
        // are empty.
        float fit = std::min(
            {1.f, (cw - 10) / std::max(1.f, b.size.width), (ch - 10) / std::max(1.f, b.size.height)});
        a->setScale(fit);
        // Scene y points up, so row 0 is at the top. Entry 7 is column 1, row 1, with its centre
        // at (256, 360).
        float cx = cw * (i % 6) + cw / 2, cy = 576 - ch * (i / 6) - ch / 2;
        // Puts the middle of the picture in the cell's centre; the armature's origin may lie
        // elsewhere, and its offset shrinks with the scale.
        a->setPosition(cx - (b.getMidX()) * fit, cy - (b.getMidY()) * fit);
        a->getAnimation()->play(shown[i].second);
        scene->addChild(a);
    }
    // The frames must be drawn before the screenshot and the pixel reads below.
    h.Step(3);
    const std::string png = h.WritableDir() + "armatures.png";
    ASSERT_TRUE(h.Screenshot(png));
    engine::SoftwareRenderBackend* sw = h.GetSoftwareBackend();
    ASSERT_NE(sw, nullptr);
    // Takes the top-left pixel as the background, which relies on the first cell's picture staying
    // clear of its corner.
    const engine::Color4B clear = sw->getPixel(0, 0);
    for (size_t i = 0; i < shown.size(); ++i) {
        // Image rows count downwards, so no flip is needed here, unlike the placement above. Entry
        // 7 starts at pixel (170, 144).
        int x0 = static_cast<int>(cw * (i % 6)), y0 = static_cast<int>(ch * (i / 6)); // pixels, y down
        int drawn = 0;
        // Sampling every third pixel both ways gives 48 x 57 = 2736 samples per cell, so the limit
        // of 20 is under one percent of them.
        for (int y = y0; y < y0 + ch; y += 3)
            for (int x = x0; x < x0 + cw; x += 3)
                if (!(sw->getPixel(x, y) == clear)) ++drawn;
        EXPECT_GT(drawn, 20) << shown[i].first << " draws nothing";
    }
    // Keeps a copy for viewing when the variable is set. Its result is not checked, so a failed
    // copy does not fail the test.
    if (const char* keep = std::getenv("KESTRAFIN_KEEP_SHOTS"))
        h.Screenshot(std::string(keep) + "/resources_armatures.png");
}
