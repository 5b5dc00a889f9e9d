// The HUD file laid out over a running battle at the screen shapes the game
// supports, from 4:3 to 19.5:9: every widget on screen, clear of the ship and
// of the band the enemies fly in, the top row without overlaps. With
// KESTRAFIN_KEEP_SHOTS set, a moment of battle at each shape is kept as a PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/EnemyLogic.h"
#include "battle/GameMainManager.h"
#include "battle/PlayerLogic.h"
#include "battle_ui/GameUIItemSlot.h"
#include "battle_ui/GameUIManager.h"
#include "battle_ui/GameUIWeaponSlot.h"
#include "battle_ui/HudFixture.h"
#include "engine/skeleton/Armature.h"
#include "framework/YmAutoScale.h"

using engine::Node;
using engine::Rect;
using engine::Vec2;

namespace {

/// The node's box in world (design) coordinates.
Rect WorldBox(Node* node)
{
    Rect box = node->getBoundingBox();
    Node* parent = node->getParent();
    if (!parent) return box;
    Vec2 a = parent->convertToWorldSpace(box.origin);
    Vec2 b = parent->convertToWorldSpace(box.origin + Vec2(box.size.width, box.size.height));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

bool Overlap(const Rect& a, const Rect& b)
{
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

using HudLookTest = kftest::HudTest;

TEST_F(HudLookTest, WidgetsStayOnScreenAndClearOfTheField)
{
    for (engine::Size frame : {engine::Size(1024, 768), engine::Size(1136, 640), engine::Size(2340, 1080)}) {
        const std::string name = std::to_string(int(frame.width)) + "x" + std::to_string(int(frame.height));
        SCOPED_TRACE(name);
        Boot("{\"mSaveVersion\":1}", frame);
        GameMainManager* m = StartBattle(1);
        ASSERT_NE(m, nullptr);
        GameUIManager* hud = Hud();
        ASSERT_NE(hud, nullptr);
        const float W = YmAutoScale::mAutoWidth, H = YmAutoScale::mAutoHeight;

        // The widgets a player reads or touches.
        std::vector<std::pair<std::string, Node*>> top, bottom;
        for (const char* n : {"Sprite_HPTrack", "Sprite_Heart", "Sprite_WealthBack", "Btn_Shop",
                              "Sprite_ProcessTrack", "Sprite_LevelBadge", "Btn_Pause"})
            top.push_back({n, hud->findParentNode(n)});
        for (int j = 1; j <= 4; ++j)
            top.push_back({"Item_" + std::to_string(j), hud->GetItemSlot(j)->findChildNode("Sprite_Slot")});
        for (int i = 1; i <= 5; ++i)
            bottom.push_back(
                {"Weapon_" + std::to_string(i), hud->GetWeaponSlot(i)->findChildNode("Sprite_Slot")});

        Rect ship = WorldBox(m->mPlayer->mShipArmature);
        ship = ship.unionWith(WorldBox(m->mPlayer->mRoleArmature));
        // Enemies enter between these heights (their node's origin), right of the ship.
        const Rect lane(ship.getMaxX(), 100, W - ship.getMaxX(), H - 300);
        const Rect screen(0, 0, W, H);

        std::vector<std::pair<std::string, Node*>> all = top;
        all.insert(all.end(), bottom.begin(), bottom.end());
        for (auto& [n, node] : all) {
            ASSERT_NE(node, nullptr) << n;
            const Rect box = WorldBox(node);
            EXPECT_TRUE(screen.containsPoint(box.origin) &&
                        screen.containsPoint(box.origin + Vec2(box.size.width, box.size.height)))
                << n << " leaves the screen";
            EXPECT_FALSE(Overlap(box, ship)) << n << " covers the ship";
            EXPECT_FALSE(Overlap(box, lane)) << n << " covers the enemies' lane";
        }
        for (size_t a = 0; a < top.size(); ++a)
            for (size_t b = a + 1; b < top.size(); ++b) {
                // The heart sits on the end of its own track.
                if (top[a].first == "Sprite_HPTrack" && top[b].first == "Sprite_Heart") continue;
                if (top[a].first == "Sprite_WealthBack" && top[b].first == "Btn_Shop") continue;
                if (top[a].first == "Sprite_ProcessTrack" && top[b].first == "Sprite_LevelBadge") continue;
                EXPECT_FALSE(Overlap(WorldBox(top[a].second), WorldBox(top[b].second)))
                    << top[a].first << " overlaps " << top[b].first;
            }

        if (const char* keep = std::getenv("KESTRAFIN_KEEP_SHOTS")) {
            // Hold a finger on the nearest enemy, as a player would, for a busy moment.
            bool down = false;
            for (int f = 0; f < 45 * 12; ++f) {
                EnemyLogic* e = m->GetNearestEnemy(m->mPlayerPos);
                if (e && e->getOwner()) {
                    const Vec2 at = e->getOwner()->getPosition();
                    if (down)
                        mHarness->TouchMove(at);
                    else
                        mHarness->TouchDown(at);
                    down = true;
                }
                Step();
            }
            EXPECT_TRUE(mHarness->Screenshot(std::string(keep) + "/battle_ui_hud_" + name + ".png"));
            // The overlays and banners at once, for reviewing their art over the HUD.
            m->SetSlowTime(5.f);
            m->UpdateBloodFX(0.15f);
            hud->SetHP(30, 200);
            for (int k = 0; k < 5; ++k)
                hud->PopKill();
            m->CreateComboAward();
            hud->PlayGoldFX();
            m->CreateBoomFX(Vec2(W * 0.6f, H * 0.5f), 4);
            m->CreatePopLabel(Vec2(W * 0.5f, H * 0.6f), "b");
            m->CreatePopLabel(Vec2(W * 0.45f, H * 0.45f), "-125");
            m->ShowFace(4);
            if (Node* pop = m->CreatePopPrice(2, -20)) {
                pop->setPosition(hud->getCurrentWeaponBtn()->getPosition() + Vec2(0, 80));
                hud->getCurrentWeaponBtn()->getParent()->addChild(pop, 10);
            }
            Step(12);
            EXPECT_TRUE(mHarness->Screenshot(std::string(keep) + "/battle_ui_effects_" + name + ".png"));
        }
    }
}

} // namespace
