// The view the host's players read the battle through: what it tells agrees
// with the HUD, the ship and the enemies it is read from, and it tells nothing
// once the battle is left.
#include <gtest/gtest.h>

#include <vector>

#include "battle/EnemyLogic.h"
#include "battle/GameMainManager.h"
#include "battle_ui/HudFixture.h"
#include "engine/scene/Node.h"
#include "framework/SceneManager.h"
#include "game/BattleView.h"

namespace {

constexpr int kEmptyLevel = 77; // the quiet script of tests/fixtures/battle_quiet
constexpr int kRunner = 1;      // an enemy of the shipped table

class BattleViewTest : public kftest::HudTest {};

TEST_F(BattleViewTest, ShowsTheShipTheHudAndAnEnemyAsTheyAre)
{
    Boot();
    GameMainManager* m = StartBattle(kEmptyLevel);
    ASSERT_NE(m, nullptr);
    BattleView view = BattleView::Current();
    ASSERT_TRUE(view.present());
    EXPECT_TRUE(view.running());
    EXPECT_GT(view.shipFullHp(), 0);
    EXPECT_EQ(view.shipHp(), view.shipFullHp());
    EXPECT_FLOAT_EQ(view.hudHull(), 1.f);

    // The weapon the ship fires is the one the HUD shows selected, and its magazine as printed.
    const int slot = view.weaponSlot();
    ASSERT_GE(slot, 1);
    EXPECT_EQ(view.hudSelectedSlot(), slot);
    const BattleView::Weapon weapon = view.weapon(slot);
    EXPECT_TRUE(weapon.known);
    EXPECT_EQ(view.hudWeaponSlot(slot).weaponId, weapon.id);
    EXPECT_EQ(view.hudWeaponSlot(slot).shotsShown, weapon.magazine < 0 ? -1 : weapon.shots);
    EXPECT_EQ(view.weaponIds().front(), view.weapon(1).id);
    EXPECT_EQ(view.weapon(0).id, 0);
    EXPECT_EQ(view.hudWeaponSlot(BattleView::kWeaponSlots + 1).node, nullptr);

    // An enemy on the field: on screen at its body's middle, its bar down to what it has left once hit.
    EXPECT_TRUE(view.enemies().empty());
    engine::Node* node = m->CreateEnemy(kRunner);
    ASSERT_NE(node, nullptr);
    node->setPosition(engine::Vec2(700.f, 300.f));
    Step();
    std::vector<BattleView::Enemy> enemies = view.enemies();
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_EQ(enemies[0].node, node);
    EXPECT_TRUE(enemies[0].shown);
    EXPECT_GT(enemies[0].at.x, 400.f);
    EXPECT_LT(enemies[0].at.x, BattleView::Screen().width);
    EXPECT_FLOAT_EQ(enemies[0].barShown, 1.f) << "never hit: no bar";
    const int hp = enemies[0].hp;
    ASSERT_GT(hp, 3);
    EnemyLogic* logic = nullptr;
    for (engine::Component* c : node->getComponents())
        if (!logic) logic = dynamic_cast<EnemyLogic*>(c);
    ASSERT_NE(logic, nullptr);
    m->HurtEnemy_2({logic}, hp / 2);
    Step();
    enemies = view.enemies();
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_EQ(enemies[0].hp, hp - hp / 2);
    EXPECT_NEAR(enemies[0].barShown, float(hp - hp / 2) / float(hp), 0.01f);

    // The pause dialog on top, with the button a finger presses to go on.
    EXPECT_EQ(view.dialog().node, nullptr);
    m->ShowGamePause(true);
    StepSeconds(0.5f);
    const BattleView::Dialog pause = view.dialog();
    EXPECT_EQ(pause.name, "GamePauseUI");
    engine::Node* resume = BattleView::DialogButton(pause, "Btn_Continue");
    ASSERT_NE(resume, nullptr);
    EXPECT_EQ(resume->getName(), "Btn_Continue");
    EXPECT_EQ(BattleView::DialogButton(pause, "Btn_NoSuchButton"), nullptr);

    // Left for the map: no battle, nothing of the old one.
    SceneManager::getInstance()->LoadScene(ESceneName::Map);
    Step(2);
    view = BattleView::Current();
    EXPECT_FALSE(view.present());
    EXPECT_FALSE(view.running());
    EXPECT_TRUE(view.enemies().empty());
    EXPECT_EQ(view.weapon(1).id, 0);
    EXPECT_EQ(view.dialog().node, nullptr);
}

} // namespace
