/*
 * Turns battle state into widgets, and button messages into battle actions. SetBattle supplies the
 * flow and the spawner, which are null until then, so the methods that reach for them test first.
 * FillWidgets finds the widgets and slots that the setters write to; health and progress remember
 * the last value shown and skip unchanged ones until the widgets are looked up again. Kills raise
 * a counter and restart a timer, and Update settles the combo when that timer runs out.
 */
#include "battle_ui/GameUIManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "battle/BattleFlow.h"
#include "battle/BattleSpawner.h"
#include "battle/LevelDataCenter.h"
#include "battle/PlayerBullet.h"
#include "battle/PlayerLogic.h"
#include "battle_ui/EnemyHPBar.h"
#include "battle_ui/GameUIItemSlot.h"
#include "battle_ui/GameUIWeaponSlot.h"
#include "data/GameDataCenter.h"
#include "data/GoodKind.h"
#include "data/StringTable.h"
#include "data/TableCodes.h"
#include "data/TableManager.h"
#include "data/TableRecords.h"
#include "engine/action/Actions.h"
#include "engine/core/StringUtils.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/Armature.h"
#include "framework/ResourceManager.h"
#include "framework/YmEngine.h"
#include "framework/YmNodeReader.h"
#include "framework/YmUtils.h"

using engine::Node;
using engine::Vec2;

namespace {

/// A finite fraction in [0, 1]; NaN counts as 0.
float Fraction(float v)
{
    // The negated test catches NaN as well, since every comparison with NaN is false; written as v
    // <= 0 it would let NaN through to the next line, which would return 1.
    if (!(v > 0.f)) return 0.f;
    return v < 1.f ? v : 1.f;
}

} // namespace

bool GameUIManager::InTutorial() const
{
    return mFlow && mFlow->GetGameMode() == EGameMode::Tutorial;
}

bool GameUIManager::init()
{
    if (!YmComponent::init()) return false;
    ListenMessage();
    BindMessage("OnChangeWeapon", &GameUIManager::OnChangeWeapon);
    BindMessage("OnUseItem", &GameUIManager::OnUseItem);
    BindMessage("YmButtonMessage", &GameUIManager::OnYmButtonMessage);
    BindMessage("UpdateUI", &GameUIManager::OnUpdateUIMessage);
    BindMessage("PkgGranted", &GameUIManager::OnPkgGrantedMessage);
    // These two handlers use mFlow without a test: OnYmButtonMessage drops presses for as long as
    // it is null.
    AnswerButton("OnBack", [this](Node*) {
        if (mFlow->GetGameMode() != EGameMode::Tutorial) mFlow->ShowGamePause(true);
    });
    AnswerButton("OnStore", [this](Node*) { mFlow->ShowShop(2); });
    return true;
}

void GameUIManager::OnOwnerEnter()
{
    ListenMessage();
    // The labels must be found before UpdateUI can write the balances into them.
    FillWidgets();
    UpdateUI();
}

void GameUIManager::OnOwnerExit()
{
    UnListenMessage();
}

void GameUIManager::Start()
{
    if (auto* level = findParentNode<engine::Label>("Label_Level")) {
        LevelDataCenter* ldc = LevelDataCenter::getInstance();
        // Level 0 has no place in an area: "1-0" would tell a new player nothing.
        std::string text = ldc->mLevel == 0 ? StringTable::GetString(kTutorialLevelKey) : std::string();
        // The area form also serves level 0 when its string table text comes back empty.
        if (text.empty()) text = engine::format("%d-%d", ldc->getCurrentArea(), ldc->getCurrentAreaLevel());
        level->setString(text);
        // A longer name widens its badge rather than running over its ends.
        if (auto* badge = dynamic_cast<engine::Scale9Sprite*>(findParentNode("Sprite_LevelBadge"))) {
            const engine::Size rest = badge->getPreferredSize();
            // The label's width is unscaled, so its scale is applied first: 80 wide at scale 1.5
            // needs 80 * 1.5 + 22 = 142. A badge already that wide keeps its size.
            const float wanted = level->getContentSize().width * level->getScaleX() + kBadgePadding;
            if (wanted > rest.width) badge->setPreferredSize(engine::Size(wanted, rest.height));
        }
    }
}

Vec2 GameUIManager::ScreenToHud(const Vec2& screen) const
{
    // The HUD's root sits at the screen's centre: the kill counter's place is taken on the screen, so it
    // shows low and left of centre, whole, on every screen shape.
    Node* hud = getOwner();
    // A root that is not yet attached has no usable conversion, so the distance from the screen's
    // centre stands in for it.
    return hud && hud->getParent() ? hud->convertToNodeSpaceAR(screen)
                                   : screen - YmEngine::getWinPoint(0.5f, 0.5f);
}

void GameUIManager::Update(float dt)
{
    UpdateCombo(dt);
}

void GameUIManager::FillWidgets()
{
    fillChildNode(mProcessPin, "Sprite_Process_Pin");
    fillChildNode(mHPBar, "Bar_HP");
    fillChildNode(mProcessBar, "Sprite_Process_Bar");
    fillChildNode(mGoldLabel, "Label_Gold");
    fillChildNode(mGemLabel, "Label_Gem");
    fillChildNode(mHPLabel, "Label_HP");
    // This label is made in code and not looked up, so the null test keeps a second FillWidgets
    // from adding another one.
    if (!mKillLabel && getOwner()) {
        mKillLabel = engine::Label::createWithBMFont(kKillFont, "");
        if (mKillLabel) {
            mKillLabel->setPosition(ScreenToHud(YmEngine::getWinPoint(0.4f, 0.5f)));
            getOwner()->addChild(mKillLabel);
        }
    }
    InitSlotBtns();
    // Widgets found anew are set at the next health and progress.
    mShownHP = mShownFullHP = -1;
    // Shown progress is clamped to 0 to 1, so -1 can never match and the next call always draws.
    mShownProcess = -1.f;
}

void GameUIManager::InitSlotBtns()
{
    // Slots are numbered from 1 like their node names, which leaves index 0 null. A button that is
    // missing or lacks its component also leaves null, so each reader of the array tests its
    // entry.
    for (int i = 1; i <= kWeaponSlots; ++i) {
        Node* node = findParentNode(engine::format("Weapon_%d", i));
        mWeaponSlots[i] =
            node ? dynamic_cast<GameUIWeaponSlot*>(node->getComponent("GameUIWeaponSlot")) : nullptr;
    }
    for (int j = 1; j <= kItemSlots; ++j) {
        Node* node = findParentNode(engine::format("Item_%d", j));
        mItemSlots[j] = node ? dynamic_cast<GameUIItemSlot*>(node->getComponent("GameUIItemSlot")) : nullptr;
    }
}

GameUIWeaponSlot* GameUIManager::GetWeaponSlot(int slot) const
{
    // The range test lets callers pass unchecked numbers, including the 0 that mCurWeaponSlot
    // holds before the first selection.
    return slot >= 1 && slot <= kWeaponSlots ? mWeaponSlots[slot] : nullptr;
}

GameUIItemSlot* GameUIManager::GetItemSlot(int slot) const
{
    return slot >= 1 && slot <= kItemSlots ? mItemSlots[slot] : nullptr;
}

void GameUIManager::UpdateUI()
{
    GameDataCenter* data = GameDataCenter::getInstance();
    if (mGoldLabel) mGoldLabel->setString(std::to_string(data->getGold()));
    if (mGemLabel) mGemLabel->setString(std::to_string(data->getGem()));
}

void GameUIManager::SetHP(int hp, int fullHp)
{
    // A ship record without health (0) shows an empty bar rather than dividing by zero.
    const float ratio = fullHp > 0 ? static_cast<float>(hp) / static_cast<float>(fullHp) : 0.f;
    if (hp != mShownHP || fullHp != mShownFullHP) {
        if (mHPLabel) mHPLabel->setString(engine::format("%d/%d", hp, fullHp));
        // The bar is 30 wide when empty and 150 when full; 50 of 100 health gives 120 * 0.5 + 30 =
        // 90. Only the bar is clamped, the label shows the numbers as given.
        if (mHPBar) mHPBar->setPreferredSize(engine::Size(120.f * Fraction(ratio) + 30.f, 22.f));
        mShownHP = hp;
        mShownFullHP = fullHp;
    }
    // The flag makes the hint change only when the ratio crosses the limit: 39 of 100 brings it
    // up, a second hit leaves it alone, and 40 of 100 hides it.
    if (ratio < kHintRatio && !mHPHintShown) {
        mHPHintShown = true;
        Node* finger = getArgsNode<Node>("HP_Finger");
        if (!finger) {
            // The hint points at the first item (the repair kit).
            GameUIItemSlot* first = GetItemSlot(1);
            Node* parent = first ? first->getOwner() : nullptr;
            // The icon's parent is preferred to the slot's own node when the path leads to an
            // icon.
            if (Node* icon = findParentNode("Anchor_TopLeft/Item_1/Sprite_Icon")) parent = icon->getParent();
            // The file is read only when there is a parent to attach the finger to.
            if (parent) finger = YmNodeReader::ReadNodeFromJson("Jsons/GameMain/HP_Finger.json");
            if (finger) {
                parent->addChild(finger);
                // Stored under its argument name, the finger is found by the next low-health hint
                // and not loaded again; from here on only its opacity changes.
                mArgsNodes["HP_Finger"] = finger;
            }
        }
        if (finger) finger->setOpacity(255);
    } else if (ratio >= kHintRatio && mHPHintShown) {
        mHPHintShown = false;
        if (Node* finger = getArgsNode<Node>("HP_Finger")) finger->setOpacity(0);
    }
}

void GameUIManager::SetGameProcess(float progress)
{
    // Pause delays are not counted in the script's length, so its progress can pass 1.
    const float p = Fraction(progress);
    // Called every frame: an unchanged progress leaves the bar as it is.
    if (p == mShownProcess) return;
    mShownProcess = p;
    // Bar and pin share the 170 units of travel, so they have to be changed together: at 0.5 the
    // bar is 103 wide and the pin stands at x = -195.
    if (mProcessBar) mProcessBar->setPreferredSize(engine::Size(170.f * p + 18.f, 24.f));
    if (mProcessPin) mProcessPin->setPosition(170.f * p - 280.f, -20.f);
}

void GameUIManager::SetSlotWeaponID(int slot, int weaponId, bool unlocked)
{
    if (GameUIWeaponSlot* s = GetWeaponSlot(slot)) s->SetWeaponID(weaponId, unlocked);
}

void GameUIManager::SetWeaponBullet(int index, int count, int max)
{
    // The caller counts weapons from 0 and the slots count from 1, so index 0 is slot 1.
    if (GameUIWeaponSlot* s = GetWeaponSlot(index + 1)) s->SetWeaponBullet(count, max);
}

void GameUIManager::OnSelectWeapon(int slot)
{
    if (slot == mCurWeaponSlot) return;
    GameUIWeaponSlot* next = GetWeaponSlot(slot);
    if (!next) return;
    if (next->mUnlocked) {
        // On the first selection there is no current slot and only the new one changes.
        if (GameUIWeaponSlot* cur = GetWeaponSlot(mCurWeaponSlot)) cur->UnSelectWeapon();
        next->SelectWeapon();
        // The ship is told only about unlocked weapons, and the slot is remembered even when there
        // is no ship yet.
        if (PlayerLogic* ship = mFlow ? mFlow->GetPlayer() : nullptr) ship->ChangeWeapon(slot);
        mCurWeaponSlot = slot;
        return;
    }
    // A locked weapon leaves the selection as it was and leads to its package, except in the
    // tutorial, where the tap does nothing.
    if (InTutorial()) return;
    if (int pkg = WeaponPkg(next->mWeaponID))
        if (mFlow) mFlow->PopPackage(pkg);
}

void GameUIManager::UpdateAndSelectWeapon(int weaponId)
{
    if (PlayerLogic* ship = mFlow ? mFlow->GetPlayer() : nullptr) ship->UpdateWeaponWithSelect();
    const std::vector<int> equipped = GameDataCenter::getInstance()->getEnquipWeaponList();
    for (size_t i = 0; i < equipped.size(); ++i) {
        // The position in the equipped list decides the slot: entry 0 is slot 1. A weapon that is
        // not in the list leaves the selection unchanged.
        if (equipped[i] == weaponId) {
            OnSelectWeapon(static_cast<int>(i) + 1);
            return;
        }
    }
}

Node* GameUIManager::getCurrentWeaponBtn() const
{
    GameUIWeaponSlot* cur = GetWeaponSlot(mCurWeaponSlot);
    return cur ? cur->getOwner() : nullptr;
}

void GameUIManager::UseItem(int itemId)
{
    if (mFlow && mSpawner) {
        PlayerLogic* player = mFlow->GetPlayer();
        // Levels granted past the table's last row use that row; an item without any record has no effect
        // (its sound still plays).
        TItem* item = nullptr;
        // (A damaged save's huge level is looked up from a bounded start.)
        const int owned = std::min(GameDataCenter::getInstance()->getItemLevel(itemId), 100);
        // The search walks down to the nearest level that has a record: owning level 7 in a table
        // that ended at 5 would try 7, 6 and then take 5.
        for (int level = owned; !item && level >= 1; --level)
            item = TableManager::GetItem(itemId, level);
        // An item still at level 0 skips the loop and gets the level 1 record. The revive dialog
        // relies on this, as it uses automatic fire whether or not the player has unlocked it.
        if (!item) item = TableManager::GetItem(itemId, 1);
        // What this number means depends on the item: a percentage for the repair, the value
        // handed to SetSlowTime or SetAutoShoot, or the strike bullet's whole-number argument.
        const float a = item ? item->mTargetArg() : 0.f;
        if (item) {
            switch (itemId) {
            case kRepairItemId: {
                TBBoat* ship = player ? player->mShipRecord : nullptr;
                // The percentage is taken from the health in the ship's record, not from what is
                // left: 30 with a record of 500 adds 150. Fractions are cut off.
                if (ship) mFlow->AddHP(static_cast<int>(a * static_cast<float>(ship->mHP()) / 100.f));
                break;
            }
            case kSlowTimeItemId:
                mFlow->SetSlowTime(a);
                break;
            case kAutoFireItemId: {
                mFlow->SetAutoShoot(a);
                if (Node* fx = mSpawner->CreateOnceAnimation(YmEngine::getWinPoint(0.5f, 0.5f),
                                                             "LevelEffectBaozou", "Start"))
                    if (fx->getParent()) fx->getParent()->reorderChild(fx, 10);
                break;
            }
            case kStrikeItemId: {
                // This leaves only the switch, so the sound below still plays without a ship.
                if (!player || !player->getOwner()) break;
                const Vec2 ship = player->getOwner()->getPosition();
                // Both points lie 110 below the ship and differ by 500 in x alone, which keeps the
                // line between them level.
                Node* bullet = mSpawner->CreateSelfBullet(3, ship + Vec2(100, -110), ship + Vec2(600, -110),
                                                          static_cast<int>(a), 1024.f, 0.f);
                if (bullet && bullet->getParent()) {
                    // The component's name carries the same 3 that was passed to CreateSelfBullet;
                    // changing one without the other makes this lookup miss and the boom kind stay
                    // as it was.
                    if (auto* b = dynamic_cast<PlayerBullet*>(bullet->getComponent("PlayerBullet_3")))
                        b->mBoomKind = 4;
                    if (auto* sprite = dynamic_cast<engine::Sprite*>(bullet))
                        sprite->setSpriteFrame("Bullet_204");
                    bullet->setScale(1.5f);
                }
                break;
            }
            default:
                break;
            }
        }
    }
    YmUtils::PlaySound(engine::format("Audio/Sound/Sound_Item_%d.ogg", itemId));
}

GameUIManager::~GameUIManager()
{
    // Balances the retain in PopKill; without a single kill shown there is nothing to give back.
    if (mKillPop) mKillPop->release();
}

void GameUIManager::PopKill()
{
    ++mKillCount;
    if (mKillLabel) {
        // The same action object is used for every kill, so a run still in progress has to end
        // before it is started again.
        mKillLabel->stopActionByTag(kKillLabelTag);
        mKillLabel->setString(engine::format(mKillCount == 1 ? "%dk" : "%ds", mKillCount));
        // On short screens a fifth of the height would put it on the weapon buttons.
        Vec2 screen = YmEngine::getWinPoint(0.38f, 0.2f);
        // At a screen height of 600 the fifth is 120 and is raised to 125, while at 720 it is 144
        // and stays.
        screen.y = std::max(screen.y, kKillLabelMinY);
        const Vec2 at = ScreenToHud(screen);
        mKillLabel->setPosition(at);
        // A run cut short may have left the label half faded or enlarged, so both are put back
        // before the next one.
        mKillLabel->setOpacity(255);
        mKillLabel->setScale(1.f);
        if (!mKillPop) {
            // The stored action keeps this pointer for all later runs, which works because
            // FillWidgets never replaces a label it has made.
            engine::Label* label = mKillLabel;
            mKillRise = engine::MoveTo::create(0.5f, at + Vec2(0, 50));
            mKillPop =
                engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.2f),
                                          engine::ScaleTo::create(0.05f, 1.f), engine::DelayTime::create(1.f),
                                          engine::Spawn::create({mKillRise, engine::FadeTo::create(0.5f, 0)}),
                                          engine::CallFunc::create([label]() { label->setString(""); })});
            mKillPop->setTag(kKillLabelTag);
            // The extra reference keeps the sequence, and with it the rise that mKillRise points
            // to, alive between runs.
            mKillPop->retain();
        }
        // Stopped above when it still ran: it starts over.
        mKillRise->setEnd(at + Vec2(0, 50));
        mKillLabel->runAction(mKillPop);
    }
    // Each kill restarts the full two seconds: kills at 0, 1.5 and 3 seconds make one combo of
    // three, settled at about 5.
    mComboTime = kComboTime;
}

void GameUIManager::UpdateCombo(float dt)
{
    if (mComboTime <= 0.f) return;
    mComboTime -= dt;
    if (mComboTime <= 0.f) {
        mComboTime = 0.f;
        // The award reads the kill count, so it has to come before the reset.
        ShowComboAward();
        mKillCount = 0;
    }
}

void GameUIManager::ShowComboAward()
{
    // A lone kill is no combo. One that runs out while the battle is not being played earns
    // nothing and is not kept for later, since the caller clears the count anyway.
    if (mKillCount < 2 || !mFlow || !mSpawner || mFlow->GetGameState() != EGameState::Playing) return;
    LevelDataCenter::getInstance()->SetComboKill(mKillCount);
    // Two to four kills are only recorded; from five on the spawner also creates an award.
    if (mKillCount >= 5) mSpawner->CreateComboAward();
}

void GameUIManager::PlayGoldFX()
{
    Node* hud = getOwner();
    if (!hud) return;
    // The effect is built on first use and replayed afterwards. If building fails the pointer
    // stays null, so the next call tries again.
    if (!mGoldEffect) {
        mGoldEffect = YmUtils::BuildSkeletonArmature("GoldEffect");
        if (!mGoldEffect) return;
        if (Node* gold = findParentNode("Group_Wealth/Sprite_Gold"))
            mGoldEffect->setPosition(YmUtils::TransPoint(hud, gold, Vec2::ZERO));
        mGoldEffect->setCascadeOpacityEnabled(true);
        skeleton::Armature* fx = mGoldEffect;
        // When the animation completes the effect is made transparent and not removed, because the
        // same armature is played again.
        fx->getEventDispatcher()->addEventListener("complete",
                                                   [fx](const skeleton::Event&) { fx->setOpacity(0); });
        hud->addChild(mGoldEffect, 1009);
    }
    mGoldEffect->getAnimation()->play("GoldEffect");
    // The completion listener left the opacity at 0, so a replay has to make the effect visible
    // again.
    if (mGoldEffect->getOpacity() == 0) mGoldEffect->setOpacity(255);
}

void GameUIManager::PlayAwardSparkle(Node* node)
{
    Node* hud = getOwner();
    if (!hud || !node) return;
    skeleton::Armature* fx = YmUtils::CreateOnceSkeletonAnimation(YmUtils::TransPoint(hud, node, Vec2::ZERO),
                                                                  "RollAward", "Start");
    if (!fx) return;
    fx->getAnimation()->setTimeScale(2.f);
    hud->addChild(fx, 20);
}

void GameUIManager::PlayUnlocFx(int objectId)
{
    switch (KindOfGood(objectId)) {
    case EGoodKind::Weapon:
        // There is no early exit, so each slot holding the object sparkles; empty entries are
        // skipped.
        for (int i = 1; i <= kWeaponSlots; ++i)
            if (mWeaponSlots[i] && mWeaponSlots[i]->mWeaponID == objectId)
                PlayAwardSparkle(mWeaponSlots[i]->getOwner());
        break;
    case EGoodKind::Item:
        for (int j = 1; j <= kItemSlots; ++j)
            if (mItemSlots[j] && mItemSlots[j]->mItemID == objectId)
                PlayAwardSparkle(mItemSlots[j]->getOwner());
        break;
    default:
        break;
    }
}

void GameUIManager::OnPkgGranted(int pkgId)
{
    // This is a range test on package ids, so it depends on the order of the values in EPkgType;
    // inserting one between the two ends brings it in here.
    if (pkgId >= Pkg_Weapon_104 && pkgId <= Pkg_AssistsFree && pkgId != Pkg_UnlockItems) {
        const int object = ResourceManager::GetPkgObjectID(static_cast<EPkgType>(pkgId));
        switch (KindOfGood(object)) {
        case EGoodKind::Weapon:
            UpdateAndSelectWeapon(object);
            break;
        case EGoodKind::Pet:
            if (mFlow) mFlow->InitPet(object, 1);
            break;
        default:
            break;
        }
    }
    GameDataCenter* data = GameDataCenter::getInstance();
    std::vector<int> fresh;
    // Swapping empties the shared list before the effects run, so each new object sparkles once
    // and a later grant does not repeat it.
    fresh.swap(data->mNewObjects);
    for (int id : fresh)
        PlayUnlocFx(id);
}

BattleHPBar* GameUIManager::CreateEnemyHPBar(Node* enemyNode)
{
    if (!enemyNode) return nullptr;
    Node* node = Node::create();
    EnemyHPBar* bar = EnemyHPBar::create();
    if (!bar) return nullptr;
    node->setPosition(-48, 20);
    node->addComponent(bar);
    // As a child of the enemy's node the bar moves along with it, and the returned pointer is good
    // only while that node keeps the component.
    enemyNode->addChild(node);
    return bar;
}

int GameUIManager::SlotFromNodeName(const std::string& name)
{
    const size_t cut = name.find('_');
    if (cut == std::string::npos) return 0;
    const std::string digits = name.substr(cut + 1);
    // Two digits at most keep the number small for atoi; "Weapon_12" passes here and is turned
    // down by the slot range below.
    if (digits.empty() || digits.size() > 2) return 0;
    // atoi stops quietly at the first other character and would read "3x" as 3, so such names are
    // refused first.
    for (char c : digits)
        if (c < '0' || c > '9') return 0;
    const int slot = std::atoi(digits.c_str());
    return slot >= 1 && slot <= kWeaponSlots ? slot : 0;
}

int GameUIManager::PkgWeapon(int pkgId)
{
    const int object = ResourceManager::GetPkgObjectID(static_cast<EPkgType>(pkgId));
    return KindOfGood(object) == EGoodKind::Weapon ? object : 0;
}

int GameUIManager::WeaponPkg(int weaponId)
{
    // A weapon not listed here has no package, and tapping its locked button then does nothing.
    switch (weaponId) {
    case 102:
        return Pkg_Weapon_102;
    case 104:
        return Pkg_Weapon_104;
    case 105:
        return Pkg_Weapon_105;
    default:
        return 0;
    }
}

void GameUIManager::OnChangeWeapon(va_list args)
{
    // Message arguments carry no type, so the sender must pass a node pointer first; va_arg cannot
    // detect anything else.
    Node* node = va_arg(args, Node*);
    if (!node) return;
    // A button whose name carries no slot number is not a weapon button.
    if (int slot = SlotFromNodeName(node->getName())) OnSelectWeapon(slot);
}

void GameUIManager::OnUseItem(va_list args)
{
    Node* node = va_arg(args, Node*);
    if (!node) return;
    // A button without the slot component is ignored, so the message may come from other nodes
    // too.
    if (auto* slot = dynamic_cast<GameUIItemSlot*>(node->getComponent("GameUIItemSlot"))) slot->OnUse();
}

void GameUIManager::OnYmButtonMessage(va_list args)
{
    const char* name = va_arg(args, const char*);
    if (!name) return;
    if (!mFlow) return;
    AnswerButtonMessage(name, nullptr);
}

void GameUIManager::OnUpdateUIMessage(va_list)
{
    UpdateUI();
}

void GameUIManager::OnPkgGrantedMessage(va_list args)
{
    // The sender has to pass the package id as an int, the type read here.
    OnPkgGranted(va_arg(args, int));
}
