// What the human player reads off an enemy: the fraction its health bar
// shows while the bar is up, and nothing (a full bar) once it has faded.
#include <gtest/gtest.h>

#include "battle/GameMainManager.h"
#include "battle_ui/GameUIManager.h"
#include "battle_ui/HudFixture.h"
#include "engine/scene/Node.h"
#include "game/BattleView.h"

namespace {

constexpr int kEmptyLevel = 77; // the quiet script of tests/fixtures/battle_quiet

class HumanSightTest : public kftest::HudTest {};

TEST_F(HumanSightTest, ReadsTheBarOnlyWhileItShows)
{
    Boot();
    GameMainManager* m = StartBattle(kEmptyLevel);
    ASSERT_NE(m, nullptr);
    GameUIManager* hud = Hud();
    ASSERT_NE(hud, nullptr);
    engine::RefPtr<engine::Node> enemy(engine::Node::create());
    m->mGameLayer->addChild(enemy.get());
    EXPECT_FLOAT_EQ(BattleView::BarFraction(enemy.get()), 1.f) << "no bar at all";
    BattleHPBar* bar = hud->CreateEnemyHPBar(enemy.get());
    ASSERT_NE(bar, nullptr);
    Step();
    EXPECT_FLOAT_EQ(BattleView::BarFraction(enemy.get()), 1.f) << "never hit: hidden";
    bar->SetHP(30, 100);
    EXPECT_FLOAT_EQ(BattleView::BarFraction(enemy.get()), 0.3f);
    StepSeconds(2.f); // shown a second, faded in half a second more
    EXPECT_FLOAT_EQ(BattleView::BarFraction(enemy.get()), 1.f) << "faded: tells nothing";
    bar->SetHP(10, 100);
    EXPECT_FLOAT_EQ(BattleView::BarFraction(enemy.get()), 0.1f);
}

} // namespace
