// The HUD's counters in a running battle: kills and combos, the health bar
// and its low-health hint, the progress bar, and the enemies' health bars,
// including values from broken tables.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/GameMainManager.h"
#include "battle/LevelDataCenter.h"
#include "battle_ui/EnemyHPBar.h"
#include "battle_ui/GameUIItemSlot.h"
#include "battle_ui/GameUIManager.h"
#include "battle_ui/HudFixture.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "framework/YmAutoScale.h"

using engine::Node;
using engine::Vec2;

namespace {

constexpr int kEmptyLevel = 77; // a quiet script (tests/fixtures/battle_quiet): nothing spawns

// Shares a started battle on the quiet level between the tests, which then drive the HUD directly
// through PopKill, SetHP and SetGameProcess. Time moves only through Step, at 45 frames to the
// second, so the frame counts below are durations.
class HudCountersTest : public kftest::HudTest {
protected:
    // The order matters: the battle needs the booted game, and Hud() finds the HUD through the
    // running battle's manager. A failed assertion here also keeps the test body from running on
    // null pointers.
    void SetUp() override
    {
        Boot();
        m = StartBattle(kEmptyLevel);
        ASSERT_NE(m, nullptr);
        hud = Hud();
        ASSERT_NE(hud, nullptr);
        ASSERT_EQ(m->mGameState, EGameState::Playing);
    }
    // Counts banners by their z-order among the children of the manager's node; each comparison
    // that is true adds 1.
    int ComboBanners() const
    {
        int n = 0;
        for (Node* child : m->getOwner()->getChildren())
            n += child->getLocalZOrder() == 1020;
        return n;
    }
    GameMainManager* m = nullptr;
    GameUIManager* hud = nullptr;
};

TEST_F(HudCountersTest, KillLabelCountsTheRunningCombo)
{
    ASSERT_NE(hud->mKillLabel, nullptr);
    hud->PopKill();
    EXPECT_EQ(hud->mKillLabel->getString(), "1k");
    EXPECT_EQ(hud->mKillLabel->getOpacity(), 255);
    Step(45);
    hud->PopKill();
    hud->PopKill();
    EXPECT_EQ(hud->mKillLabel->getString(), "3s");
    // Without this wait the box below would be measured while the label is still enlarged.
    Step(8); // popped back to its size
    {
        // The whole counter is on screen, above the weapon buttons.
        const engine::Rect box = hud->mKillLabel->getBoundingBox();
        // The box is in the coordinates of the label's parent, so both corners are converted to
        // world space before being compared with the screen.
        const Vec2 low = hud->GetHudNode()->convertToWorldSpace(box.origin);
        const Vec2 high =
            hud->GetHudNode()->convertToWorldSpace(box.origin + Vec2(box.size.width, box.size.height));
        EXPECT_GE(low.x, 0.f);
        EXPECT_LE(high.x, YmAutoScale::mAutoWidth);
        EXPECT_GE(low.y, 83.f);
        EXPECT_LE(high.y, YmAutoScale::mAutoHeight);
    }
    // With the 8 frames above this makes 90, or 2 s after the last kill, well past the 1.65 s the
    // label needs.
    Step(82); // shown 1.15 s, then rising and fading for 0.5 s, then cleared
    EXPECT_EQ(hud->mKillLabel->getString(), "");
    EXPECT_EQ(hud->mKillLabel->getOpacity(), 0);
}

TEST_F(HudCountersTest, CombosEndAfterTwoQuietSecondsAndAreRewarded)
{
    struct Case {
        int kills;
        float gap; ///< seconds between kills
        int recorded;
        int banners;
    };
    // The cases sit around the limits: a single kill is not recorded as a combo, 1.9 s between
    // kills still continues one, and the banner comes with the fifth kill, not the fourth.
    const Case cases[] = {{1, 0, 0, 0}, {2, 1.9f, 2, 0}, {4, 0.5f, 4, 0}, {5, 0.2f, 5, 1}, {6, 1.8f, 6, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kills);
        LevelDataCenter::getInstance()->mMaxCombo = 0;
        const int bannersBefore = ComboBanners();
        for (int k = 0; k < c.kills; ++k) {
            // No wait precedes the first kill. A gap of 1.9 s becomes 85 whole frames, just under
            // the two-second limit.
            if (k) Step(static_cast<int>(c.gap * 45.f));
            hud->PopKill();
        }
        EXPECT_EQ(hud->mKillCount, c.kills) << "the combo is still running";
        Step(88); // 1.96 s
        EXPECT_EQ(hud->mKillCount, c.kills);
        // 91 frames in all, or 2.02 s, so the two checks bracket the limit from both sides.
        Step(3);
        EXPECT_EQ(hud->mKillCount, 0) << "two seconds without a kill end it";
        EXPECT_EQ(LevelDataCenter::getInstance()->mMaxCombo, c.recorded);
        EXPECT_EQ(ComboBanners() - bannersBefore, c.banners);
        // A banner still leaving would be counted in the next case's bannersBefore and spoil its
        // difference.
        Step(45 * 4); // the banner leaves
    }
}

TEST_F(HudCountersTest, CombosAreNotRecordedOutsidePlay)
{
    LevelDataCenter::getInstance()->mMaxCombo = 0;
    m->mGameState = EGameState::Won; // won: the enemies still falling do not count
    // Six kills in a row would earn both a record and a banner during play.
    for (int k = 0; k < 6; ++k)
        hud->PopKill();
    Step(100);
    EXPECT_EQ(LevelDataCenter::getInstance()->mMaxCombo, 0);
    EXPECT_EQ(ComboBanners(), 0);
}

TEST_F(HudCountersTest, HealthBarAndTheLowHealthHint)
{
    // Looked up afresh at each call, because the hint does not exist until health first drops low.
    auto finger = [this]() { return hud->getArgsNode<Node>("HP_Finger"); };
    auto width = [this]() { return hud->mHPBar->getPreferredSize().width; };
    ASSERT_NE(hud->mHPBar, nullptr);
    ASSERT_NE(hud->mHPLabel, nullptr);

    hud->SetHP(40, 100);
    EXPECT_EQ(finger(), nullptr) << "exactly 0.4 is not low";
    EXPECT_FLOAT_EQ(width(), 120.f * 0.4f + 30.f);
    EXPECT_EQ(hud->mHPLabel->getString(), "40/100");

    hud->SetHP(39, 100);
    Node* hint = finger();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getOpacity(), 255);
    EXPECT_EQ(hint->getParent(), hud->GetItemSlot(1)->getOwner()) << "pointing at the repair kit";
    hud->SetHP(30, 100);
    EXPECT_EQ(finger(), hint);
    // The lookup by name returns one node, so a duplicate would only show up by counting the
    // children.
    int fingers = 0;
    for (Node* child : hint->getParent()->getChildren())
        fingers += child->getName() == "HP_Finger";
    EXPECT_EQ(fingers, 1);
    // Recovery hides the hint through its opacity and keeps the node, which is why the same
    // pointer is checked again below.
    hud->SetHP(40, 100);
    EXPECT_EQ(hint->getOpacity(), 0);
    hud->SetHP(10, 100);
    EXPECT_EQ(hint->getOpacity(), 255);

    // Health outside the bar's range, or a ship record without health, keeps the bar in shape.
    struct Case {
        int hp, full;
        float width;
    };
    // The width stays between 30 and 150: 150/100 counts as full, while negative health or a full
    // value of zero or less gives the empty bar.
    for (Case c : {Case{150, 100, 150.f}, Case{-20, 100, 30.f}, Case{5, 0, 30.f}, Case{0, -7, 30.f}}) {
        SCOPED_TRACE(c.hp);
        hud->SetHP(c.hp, c.full);
        EXPECT_TRUE(std::isfinite(width()));
        EXPECT_FLOAT_EQ(width(), c.width);
    }
}

TEST_F(HudCountersTest, ProgressBarStaysWithinItsTrack)
{
    struct Case {
        float progress, width, pinX;
    };
    // Both values are linear over a track of 170: at 0.5 the width is 18 + 85 = 103 and the pin
    // stands at -280 + 85 = -195. Progress is clamped to 0..1, and NaN counts as 0.
    const Case cases[] = {{0, 18, -280},     {0.5f, 103, -195}, {1, 188, -110},
                          {1.4f, 188, -110}, {-0.5f, 18, -280}, {NAN, 18, -280}};
    ASSERT_TRUE(hud->mProcessBar && hud->mProcessPin);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        hud->SetGameProcess(c.progress);
        EXPECT_FLOAT_EQ(hud->mProcessBar->getPreferredSize().width, c.width);
        EXPECT_FLOAT_EQ(hud->mProcessPin->getPositionX(), c.pinX);
        EXPECT_FLOAT_EQ(hud->mProcessPin->getPositionY(), -20.f);
    }
}

TEST_F(HudCountersTest, EnemyBarShowsASecondAfterEachHit)
{
    // A bare node is enough to stand for an enemy, as the bar is only attached to it as a child.
    engine::RefPtr<Node> enemy(Node::create());
    m->mGameLayer->addChild(enemy.get());
    BattleHPBar* bar = hud->CreateEnemyHPBar(enemy.get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(hud->CreateEnemyHPBar(nullptr), nullptr);
    Step();
    auto* component = dynamic_cast<EnemyHPBar*>(bar);
    Node* node = component->getOwner();
    ASSERT_EQ(node->getParent(), enemy.get());
    EXPECT_EQ(node->getPosition(), Vec2(-48, 20));
    Node* fill = component->getArgsNode<Node>("Spr_HP");
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(node->getOpacity(), 0) << "hidden at first";

    bar->SetHP(100, 100);
    EXPECT_EQ(node->getOpacity(), 0) << "full health keeps it hidden";
    bar->SetHP(50, 100);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_FLOAT_EQ(fill->getScaleX(), 0.5f);
    Step(49); // 1.09 s: fading
    EXPECT_LT(node->getOpacity(), 255);
    bar->SetHP(25, 100); // a new hit restarts the timing
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_FLOAT_EQ(fill->getScaleX(), 0.25f);
    // 0.98 s after the second hit but 93 frames after the first, so full opacity here proves that
    // the timing was restarted.
    Step(44);
    EXPECT_EQ(node->getOpacity(), 255);
    Step(26);
    EXPECT_EQ(node->getOpacity(), 0);

    // Broken health values change nothing.
    for (auto v : {std::make_pair(5.f, 0.f), std::make_pair(NAN, 100.f), std::make_pair(5.f, NAN),
                   std::make_pair(-5.f, -1.f)}) {
        // The bar is hidden and its fill is at 0.25 from the last valid hit, so a value wrongly
        // accepted would show. The pair -5 and -1 matters because its ratio is positive.
        bar->SetHP(v.first, v.second);
        EXPECT_EQ(node->getOpacity(), 0);
        EXPECT_FLOAT_EQ(fill->getScaleX(), 0.25f);
    }
    bar->SetHP(-30, 100); // overkill shows an empty bar
    EXPECT_FLOAT_EQ(fill->getScaleX(), 0.f);
}

} // namespace
