/*
 * Translates the live battle objects, the HUD and the open dialogs into plain values that a caller
 * can read without touching the battle classes. Instance methods start from the battle pointer
 * taken in Current, check each link on the way and fall back to a neutral value when one is
 * missing. Some answers come from game logic, such as weapon and enemies, while the hud methods
 * read back what labels and nodes display, so the two can be compared. The static result getters
 * ask LevelDataCenter instead and need no battle.
 */
#include "BattleView.h"

#include <cstdio>

#include "battle/EnemyLaserFx.h"
#include "battle/EnemyLogic.h"
#include "battle/GameMainManager.h"
#include "battle/GameState.h"
#include "battle/LevelScriptRunner.h"
#include "battle/PetLogic.h"
#include "battle/PlayerLogic.h"
#include "battle/PlayerWeapon.h"
#include "battle_ui/GameDialogManager.h"
#include "battle_ui/GameLaBaUI.h"
#include "battle_ui/GameRandomWeaponUI.h"
#include "battle_ui/GameUIItemSlot.h"
#include "battle_ui/GameUIManager.h"
#include "battle_ui/GameUIWeaponSlot.h"
#include "data/TableRecords.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "framework/YmAutoScale.h"
#include "menus/GlobalDialog.h"

namespace {

// One hidden ancestor hides the whole branch, so the walk goes up to the root. Opacity is not
// considered here, which is why callers that care about fading test it separately. Null counts as
// not shown.
bool Shown(const engine::Node* node)
{
    for (const engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return node != nullptr;
}

/// "12/30" as the HUD prints a magazine or the hull: 12 and 30; false for anything else.
bool ReadPair(const engine::Label* label, int& count, int& max)
{
    // Both numbers must be read. With a text such as "12" count is already overwritten although
    // the result is false, so callers use the values only after a true result.
    return label && std::sscanf(label->getString().c_str(), "%d/%d", &count, &max) == 2;
}

bool BeamDrawnFrom(engine::Node* enemyNode)
{
    engine::Node* fxNode = enemyNode->getChildByName("LaserFX");
    if (!fxNode) return false;
    // The first EnemyLaserFx on the node decides. Its beam must exist, be visible up to the root
    // and not be fully transparent.
    for (engine::Component* c : fxNode->getComponents())
        if (auto* fx = dynamic_cast<EnemyLaserFx*>(c))
            return fx->mBeam && Shown(fx->mBeam) && fx->mBeam->getOpacity() > 0;
    return false;
}

} // namespace

static_assert(BattleView::kWeaponSlots == GameUIManager::kWeaponSlots &&
                  BattleView::kWeaponSlots == PlayerLogic::kSlotCount,
              "the HUD has a slot for each of the ship's weapons");
static_assert(BattleView::kItemSlots == GameUIManager::kItemSlots, "the view reads every item slot");

BattleView BattleView::Current()
{
    return BattleView(GameMainManager::getInstance());
}

engine::Size BattleView::Screen()
{
    return engine::Size(YmAutoScale::mAutoWidth, YmAutoScale::mAutoHeight);
}

bool BattleView::running() const
{
    // A battle object may exist in another state than Playing, so its presence alone is not
    // enough.
    return mBattle && mBattle->mGameState == EGameState::Playing;
}

bool BattleView::hasShip() const
{
    // The ship getters below all pass through this test, which covers both a missing battle and a
    // battle without a player, and lets them follow mPlayer directly.
    return mBattle && mBattle->mPlayer;
}

float BattleView::seconds() const
{
    return mBattle ? mBattle->mBattleTime : 0.f;
}

int BattleView::shipHp() const
{
    return hasShip() ? mBattle->mPlayer->mHP : 0;
}

int BattleView::shipFullHp() const
{
    return hasShip() ? mBattle->mPlayer->mMaxHP : 0;
}

float BattleView::shipHpFraction() const
{
    return hasShip() ? mBattle->mPlayer->GetHPPercent() : 0.f;
}

float BattleView::autoFireSeconds() const
{
    return hasShip() ? mBattle->mPlayer->mAutoShootTime : 0.f;
}

float BattleView::slowTimeSeconds() const
{
    return mBattle ? mBattle->mSlowTimeLeft : 0.f;
}

float BattleView::progress() const
{
    // The script runner is tested apart from the battle, as a battle may be without one; progress
    // then reads 0.
    return mBattle && mBattle->mScriptRunner ? mBattle->mScriptRunner->GetProcess() : 0.f;
}

unsigned BattleView::serial() const
{
    return mBattle ? mBattle->mSerial : 0;
}

BattleView::Weapon BattleView::weapon(int slot) const
{
    Weapon out;
    const PlayerWeapon* w = hasShip() ? mBattle->mPlayer->GetSlotWeapon(slot) : nullptr;
    if (!w) return out;
    out.id = w->mWeaponID;
    out.shootRate = w->mShootRate;
    out.shots = w->mBulletCount;
    out.magazine = w->mBulletMax;
    out.reload = w->mReloadType;
    out.reloadPrice = w->mReloadPrice;
    // Magazine and reload values come from the weapon object and are filled in either way; level
    // and attack need the table row, and known tells whether they were read.
    if (w->mRecord) {
        out.known = true;
        out.level = w->mRecord->mLevel();
        out.attack = w->mRecord->mAttack();
    }
    return out;
}

int BattleView::weaponSlot() const
{
    return hasShip() ? mBattle->mPlayer->GetCurSlot() : 0;
}

std::vector<int> BattleView::weaponIds() const
{
    std::vector<int> ids;
    // Slots are numbered from 1. Because empty ones are skipped, a position in the result is not a
    // slot number: weapons in slots 1 and 3 come back at indexes 0 and 1.
    for (int slot = 1; hasShip() && slot <= PlayerLogic::kSlotCount; ++slot)
        if (const PlayerWeapon* w = mBattle->mPlayer->GetSlotWeapon(slot)) ids.push_back(w->mWeaponID);
    return ids;
}

int BattleView::petId() const
{
    engine::Node* node = mBattle ? mBattle->mPetNode : nullptr;
    // The pet's data hangs on a component of its node, so node, component and data row are each
    // checked before the id is read; a gap at any of them gives 0.
    auto* pet = node ? dynamic_cast<PetLogic*>(node->getComponent("PetLogic")) : nullptr;
    return pet && pet->mPetData ? pet->mPetData->mID() : 0;
}

int BattleView::petLevel() const
{
    engine::Node* node = mBattle ? mBattle->mPetNode : nullptr;
    auto* pet = node ? dynamic_cast<PetLogic*>(node->getComponent("PetLogic")) : nullptr;
    return pet && pet->mPetData ? pet->mPetData->mLevel() : 0;
}

std::vector<BattleView::Enemy> BattleView::enemies() const
{
    std::vector<Enemy> out;
    if (!mBattle) return out;
    engine::Node* layer = mBattle->mGameLayer;
    for (EnemyLogic* e : mBattle->mEnemyList) {
        engine::Node* node = e ? e->getOwner() : nullptr;
        // Entries that are null, have no node or are already dead are passed over, so the result
        // can be shorter than mEnemyList and its indexes do not match that list.
        if (!node || e->mIsDead) continue;
        Enemy seen;
        seen.node = node;
        const engine::Rect box = e->GetWorldRect();
        const engine::Vec2 middle(box.getMidX(), box.getMidY());
        // The rectangle is taken as lying in the game layer's space and is converted from there to
        // the screen. The middle of the body is used because the node's own position, kept in
        // fieldAt, need not be its centre.
        seen.at = layer ? layer->convertToWorldSpace(middle) : middle;
        seen.fieldAt = node->getPosition();
        seen.shown = Shown(node);
        seen.canAttack = e->canAttack();
        seen.hp = e->mHP;
        seen.firesShots = e->mEnemyData && e->mEnemyData->mBullet() != 0;
        seen.barShown = BarFraction(node);
        seen.beamDrawn = BeamDrawnFrom(node);
        out.push_back(seen);
    }
    return out;
}

// Shots carry an EnemyLogic just as enemies do, and IsListed tells them apart. Only direct
// children of the game layer are searched.
std::vector<BattleView::Shot> BattleView::enemyShots() const
{
    std::vector<Shot> shots;
    engine::Node* layer = mBattle ? mBattle->mGameLayer : nullptr;
    if (!layer) return shots;
    for (engine::Node* node : layer->getChildren()) {
        if (!Shown(node)) continue;
        for (engine::Component* c : node->getComponents()) {
            auto* e = dynamic_cast<EnemyLogic*>(c);
            // What flies at the ship but is no enemy of the list: a shot.
            if (!e || e->IsListed() || e->mIsDead) continue;
            shots.push_back({node, layer->convertToWorldSpace(node->getPosition())});
            // One matching component is enough; going on could report the same node twice.
            break;
        }
    }
    return shots;
}

// Looks through the direct children for the one with an EnemyHPBar component, and the first found
// settles the answer. enemyNode must not be null.
float BattleView::BarFraction(engine::Node* enemyNode)
{
    for (engine::Node* child : enemyNode->getChildren()) {
        if (!child->getComponent("EnemyHPBar")) continue;
        // The bar fades out a moment after each hit; faded, it tells nothing.
        if (child->getOpacity() == 0 || !child->isVisible()) return 1.f;
        // The bar is drawn by horizontal scaling, so its scale is the fraction itself: 0.4 means
        // 40 percent is showing.
        engine::Node* bar = child->getChildByName("Spr_HP");
        return bar ? bar->getScaleX() : 1.f;
    }
    return 1.f;
}

GameUIManager* BattleView::hud() const
{
    // The cast gives null both for an unset manager and for one of another type, so callers have a
    // single case to test.
    return mBattle ? dynamic_cast<GameUIManager*>(mBattle->mUIManager) : nullptr;
}

BattleView::HudWeaponSlot BattleView::hudWeaponSlot(int slot) const
{
    HudWeaponSlot out;
    GameUIWeaponSlot* s = hud() ? hud()->GetWeaponSlot(slot) : nullptr;
    if (!s) return out;
    out.node = s->getOwner();
    out.weaponId = s->mWeaponID;
    out.unlocked = s->mUnlocked;
    int count = 0, max = 0;
    // shotsShown keeps its -1 unless the label holds a full pair, which separates an unreadable
    // label from a magazine printed as 0.
    if (ReadPair(s->mBulletLabel, count, max)) out.shotsShown = count;
    return out;
}

BattleView::HudItemSlot BattleView::hudItemSlot(int slot) const
{
    HudItemSlot out;
    GameUIItemSlot* s = hud() ? hud()->GetItemSlot(slot) : nullptr;
    if (!s) return out;
    out.node = s->getOwner();
    out.itemId = s->mItemID;
    // A padlock may be faded out while still flagged visible, so opacity and visibility are both
    // required.
    out.lockShown = s->mLocker && s->mLocker->getOpacity() > 0 && Shown(s->mLocker);
    int count = 0;
    // "x3" gives 3. A transparent label, other text or a count of zero or less leaves countShown
    // at 0.
    if (s->mCountLabel && s->mCountLabel->getOpacity() != 0 &&
        std::sscanf(s->mCountLabel->getString().c_str(), "x%d", &count) == 1 && count > 0)
        out.countShown = count;
    return out;
}

int BattleView::hudSelectedSlot() const
{
    return hud() ? hud()->mCurWeaponSlot : 0;
}

float BattleView::hudHull() const
{
    int hp = 0, full = 0;
    // A full value of zero or less is refused before the division. "120/300" gives 0.4.
    if (!hud() || !ReadPair(hud()->mHPLabel, hp, full) || full <= 0) return 1.f;
    return float(hp) / float(full);
}

GameDialogManager* BattleView::dialogs() const
{
    engine::Node* owner = mBattle ? mBattle->getOwner() : nullptr;
    // The dialog manager is expected on the same node that owns the battle manager.
    return owner ? dynamic_cast<GameDialogManager*>(owner->getComponent("GameDialogManager")) : nullptr;
}

BattleView::Dialog BattleView::dialog() const
{
    Dialog out;
    GameDialogManager* d = dialogs();
    // Without the battle's dialog manager the result is empty, even if a shared dialog happens to
    // be showing.
    if (!d) return out;
    GlobalDialog* shared = GlobalDialog::getInstance();
    // Ids are tried in ascending order and the loop ends at the first package on show, so the
    // lowest id wins.
    for (int id = GlobalDialog::kFirstPkgId; id <= GlobalDialog::kLastPkgId && !out.node; ++id)
        if (engine::Node* pkg = shared->GetPkgNode(id))
            if (shared->IsShowing(pkg)) out.node = pkg;
    // Each node is taken only while nothing has been found, so the order of this list is the order
    // of precedence, after the packages.
    for (engine::Node* other : {shared->GetTutorialNode(), shared->GetShopNode(), shared->GetRollGameNode(),
                                shared->GetUnlockSlotNode()})
        if (!out.node && other && shared->IsShowing(other)) out.node = other;
    if (out.node) {
        out.name = out.node->getName();
        return out;
    }
    struct Entry {
        engine::Node* node;
        const char* name;
    };
    // Order matters here as well: the first running entry is returned, so a revive dialog is
    // reported ahead of a pause dialog when both are up.
    const Entry entries[] = {
        {d->mReviveUI, "GameReviveUI"}, {d->mLoseUI, "GameLoseUI"}, {d->mUnlockUI, "UnlockObjectUI"},
        {d->mWinUI, "GameWinUI"},       {d->mLaBaUI, nullptr},      {d->mPauseUI, "GamePauseUI"}};
    for (const Entry& e : entries) {
        // These pointers can be set while the dialog is not on stage, so isRunning decides, not
        // the pointer alone.
        if (!e.node || !e.node->isRunning()) continue;
        out.node = e.node;
        // The roll's name is its layout's: the slot machine or the icon roll.
        out.name = e.name ? e.name : e.node->getName();
        return out;
    }
    return out;
}

// The same node pointer serves both kinds of roll, so each component is looked for in turn and the
// one present supplies its flag. No manager, no node or neither component means false.
bool BattleView::rollStarted() const
{
    GameDialogManager* d = dialogs();
    engine::Node* roll = d ? d->mLaBaUI : nullptr;
    bool started = false;
    if (roll) {
        if (auto* laba = dynamic_cast<GameLaBaUI*>(roll->getComponent("GameLaBaUI")))
            started = laba->mStarted;
        if (auto* icons = dynamic_cast<GameRandomWeaponUI*>(roll->getComponent("GameRandomWeaponUI")))
            started = icons->mStarted;
    }
    return started;
}

engine::Node* BattleView::DialogButton(const Dialog& dialog, const std::string& button)
{
    if (!dialog.node) return nullptr;
    // The path search below covers descendants only, so a dialog that is itself the button has to
    // be matched first.
    if (dialog.node->getName() == button) return dialog.node;
    return dialog.node->getChildByPath("//" + button);
}

int BattleView::Level()
{
    // Read from the level data singleton and not from mBattle, which is why this and the getters
    // below are static and work after the battle has been left.
    return LevelDataCenter::getInstance()->mLevel;
}

EBattleResult BattleView::Result()
{
    return LevelDataCenter::getInstance()->mBattleResult;
}

const char* BattleView::ResultName()
{
    return LevelDataCenter::getInstance()->GetBattleResultName();
}

int BattleView::Kills()
{
    return LevelDataCenter::getInstance()->mKillCount;
}

int BattleView::MaxCombo()
{
    return LevelDataCenter::getInstance()->mMaxCombo;
}
