/*
 * Shows one item's stock and turns a tap into one of three actions, chosen from the saved level
 * and count: level below 1 unlocks, an empty stock buys, anything else uses a unit. The saved data
 * is the only source for both the display and the choice, so UpdateUI is run again after a tap
 * that changed something. Effects go through the HUD found on the root node, and each step that
 * needs it copes with its absence.
 */
#include "battle_ui/GameUIItemSlot.h"

#include "battle/BattleFlow.h"
#include "battle/BattleSpawner.h"
#include "battle_ui/GameUIManager.h"
#include "data/GameDataCenter.h"
#include "data/TableManager.h"
#include "data/TableRecords.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/Armature.h"
#include "framework/ResourceManager.h"
#include "framework/YmEngine.h"
#include "framework/YmScene.h"
#include "framework/YmUtils.h"

using engine::Node;
using engine::Vec2;

namespace {

/// The HUD this slot belongs to: the component of its file's root node.
GameUIManager* HudOf(const YmComponent* slot)
{
    Node* root = slot->mRootNode;
    return root ? dynamic_cast<GameUIManager*>(root->getComponent("GameUIManager")) : nullptr;
}

} // namespace

bool GameUIItemSlot::init()
{
    if (!YmComponent::init()) return false;
    BindMessage("UpdateUI", &GameUIItemSlot::OnUpdateUIMessage);
    return true;
}

void GameUIItemSlot::OnOwnerEnter()
{
    ListenMessage();
    fillSelfChildNode(mCountLabel, "Label_Count");
    fillSelfChildNode(mLocker, "Sprite_Locker");
    // The id has to be read before UpdateUI, which looks up level and count by it.
    mItemID = args("mID").asInt();
    UpdateUI();
}

void GameUIItemSlot::UpdateUI()
{
    GameDataCenter* data = GameDataCenter::getInstance();
    if (data->getItemLevel(mItemID) >= 1) {
        if (mLocker) mLocker->setOpacity(0);
        const int count = data->getItemCount(mItemID);
        if (mCountLabel) {
            mCountLabel->setString("x" + std::to_string(count));
            // An unlocked item without stock shows neither lock nor number; the text is still set
            // to "x0" but stays transparent.
            mCountLabel->setOpacity(count != 0 ? 255 : 0);
        }
    } else {
        if (mCountLabel) mCountLabel->setOpacity(0);
        if (mLocker) mLocker->setOpacity(255);
    }
}

void GameUIItemSlot::OnUse()
{
    GameDataCenter* data = GameDataCenter::getInstance();
    GameUIManager* hud = HudOf(this);
    // The battle the slot's HUD acts on.
    BattleFlow* flow = hud ? hud->GetFlow() : nullptr;
    BattleSpawner* spawner = hud ? hud->GetSpawner() : nullptr;
    const bool tutorial = hud && hud->InTutorial();
    // The prices come from the level-1 store record; without one the slot can be neither unlocked nor
    // restocked, only used while it has units.
    TSItem* store = TableManager::GetStoreItem(mItemID, 1);

    if (data->getItemLevel(mItemID) < 1) {
        if (tutorial || !store) return;
        // A negative amount charges the player, and a false result means the price could not be
        // paid, so nothing has been unlocked yet.
        if (!data->addPrice(store->mLvupPriceType(), -store->mLvupPriceValue())) {
            if (flow) flow->PopPackage(Pkg_Gem);
            return;
        }
        // Unlocking sets the item up with three units and uses none of them; the next tap is the
        // first use.
        data->addItemLevel(mItemID, 1);
        data->addItemCount(mItemID, 3);
        // The price has changed the balance, so the HUD's gold and gem labels are refreshed here;
        // this slot redraws itself at the end.
        if (YmScene* scene = YmEngine::getInstance()->getCurrentScene())
            scene->sendMessageToComponent("GameUIManager", "UpdateUI");
        if (Node* hudNode = hud ? hud->getOwner() : nullptr) {
            if (skeleton::Armature* fx = YmUtils::CreateOnceSkeletonAnimation(
                    YmUtils::TransPoint(hudNode, mOwner, Vec2::ZERO), "RollAward", "Start")) {
                fx->getAnimation()->setTimeScale(2.f);
                hudNode->addChild(fx, 20);
            }
        }
    } else if (data->getItemCount(mItemID) < 1) {
        if (!store) return;
        if (!data->addPrice(store->mPriceType(), -store->mPriceValue())) {
            if (flow) flow->PopPackage(Pkg_Gem);
        } else {
            // The unit just bought is used at once and never enters the stock, so the count stays
            // 0 and the next tap buys again.
            UseNow();
            if (hud) hud->UpdateUI();
            Node* hudNode = hud ? hud->getOwner() : nullptr;
            Node* pop = spawner && hudNode
                            ? spawner->CreatePopPrice(store->mPriceType(), -store->mPriceValue())
                            : nullptr;
            if (pop) {
                // The popped price appears 50 units above the button, converted into the HUD's
                // coordinates because it becomes the HUD's child.
                pop->setPosition(YmUtils::TransPoint(hudNode, mOwner, Vec2(0, 50)));
                hudNode->addChild(pop, 10);
            }
        }
    } else {
        // The unit is taken before it is used, and it is taken even if no HUD is found to apply
        // the effect.
        data->addItemCount(mItemID, -1);
        UseNow();
    }
    UpdateUI();
}

void GameUIItemSlot::UseNow()
{
    GameUIManager* hud = HudOf(this);
    if (!hud) return;
    hud->UseItem(mItemID);
    if (BattleSpawner* spawner = hud->GetSpawner()) spawner->ShowFace(2);
}
