#include "menus/TutorialPointingSteps.h"

#include "data/GameDataCenter.h"
#include "data/GoodKind.h"
#include "data/TableCodes.h"
#include "engine/core/StringUtils.h"
#include "engine/scene/Node.h"
#include "framework/ResourceManager.h"
#include "framework/YmEngine.h"
#include "framework/YmScene.h"
#include "menus/StoreManager.h"
#include "menus/TutorialUI.h"

namespace {
/// What the store's own buttons send, with no sender: the store acts on its selected good.
void TellStore(const char* message)
{
    if (YmScene* scene = YmEngine::getInstance()->getCurrentScene())
        scene->sendMessageToComponent("StoreManager", "YmButtonMessage", message,
                                      static_cast<engine::Node*>(nullptr));
}

/// The store of the running scene, or null (a step shown elsewhere).
StoreManager* RunningStore()
{
    YmScene* scene = YmEngine::getInstance()->getCurrentScene();
    if (!scene) return nullptr;
    for (YmComponent* listener : scene->getListeners())
        if (auto* store = dynamic_cast<StoreManager*>(listener)) return store;
    return nullptr;
}

bool Owned(int weapon)
{
    return GameDataCenter::getInstance()->getWeaponLevel(weapon) > 0;
}

/// True when the player can pay for raising good from its level now.
bool CanPayNextLevel(int good)
{
    int type = 0, value = 0;
    if (!StoreManager::NextLevelPrice(good, StoreManager::GoodLevel(good), type, value)) return false;
    if (!StoreManager::ValidPrice(type, value)) return false;
    GameDataCenter* profile = GameDataCenter::getInstance();
    return (type == Price_Gold ? profile->getGold() : profile->getGem()) >= value;
}

bool IsWeapon(int good)
{
    return KindOfGood(good) == EGoodKind::Weapon;
}

/// The place 1..5 of the weapon step 10 shows, or 0 for none.
int WeaponToShow()
{
    StoreManager* store = RunningStore();
    const int selected = store ? store->mCurrentSelectGoodID() : 0;
    const int defaultWeapon = GameDataCenter::getInstance()->getDefaultWeapon();
    // A gun to unlock now, else one owned that could become the default: never a gun the
    // player can neither buy nor use.
    for (int place = 1; place <= StoreManager::kRowButtons[0]; ++place) {
        const int weapon = StoreManager::ID_LIST[place - 1];
        if (weapon != selected && !Owned(weapon) && CanPayNextLevel(weapon)) return place;
    }
    for (int place = 1; place <= StoreManager::kRowButtons[0]; ++place) {
        const int weapon = StoreManager::ID_LIST[place - 1];
        if (weapon != selected && weapon != defaultWeapon && Owned(weapon)) return place;
    }
    return 0;
}
} // namespace

void TutorialStep_9::OnStart()
{
    // An upgrade the player cannot pay for would only open an offer: on to the next gun.
    StoreManager* store = RunningStore();
    if (store && !CanPayNextLevel(store->mCurrentSelectGoodID()) && SkipTo(10)) return;
    mTutorialUI->PointAtButton(kMessage);
}

void TutorialStep_9::OnNext()
{
    if (!BeginFinish()) return;
    TellStore(kMessage);
    CommonFinish();
    mTutorialUI->ShowStep(10);
}

void TutorialStep_10::OnStart()
{
    const int place = WeaponToShow();
    if (place > 0) {
        mTargetPath = engine::format("Select_1_%d", place);
        mTutorialUI->PointAt(mTargetPath);
        return;
    }
    // No other gun the player could take now: straight on to going home.
    if (RunningStore()) SkipTo(12);
}

void TutorialStep_10::OnNext()
{
    if (!BeginFinish()) return;
    CommonFinish();
    mTutorialUI->ShowStep(11);
}

void TutorialStep_11::OnStart()
{
    StoreManager* store = RunningStore();
    const int weapon = store ? store->mCurrentSelectGoodID() : 0;
    GameDataCenter* profile = GameDataCenter::getInstance();
    if (store && IsWeapon(weapon) && !Owned(weapon) && CanPayNextLevel(weapon)) {
        mUnlock = true;
        mTutorialUI->UseText(kUnlockText);
        mTutorialUI->PointAtButton(kUnlockMessage);
        return;
    }
    if (store && (!IsWeapon(weapon) || !Owned(weapon) || profile->getDefaultWeapon() == weapon)) {
        // Nothing for this button to do: going home is the next thing the player can do.
        if (SkipTo(12)) return;
    }
    mTutorialUI->PointAtButton(kMessage);
}

void TutorialStep_11::OnNext()
{
    if (!BeginFinish()) return;
    if (mUnlock) TellStore(kUnlockMessage);
    TellStore(kMessage);
    mTutorialUI->ShowStep(12);
}

void TutorialStep_12::OnStart()
{
    // Saving may have been off since the first launch; from here the player's progress is kept.
    GameDataCenter::getInstance()->mCanSave = true;
}

void TutorialStep_12::OnNext()
{
    if (!BeginFinish()) return;
    CommonFinish();
    GameDataCenter* profile = GameDataCenter::getInstance();
    profile->SaveData();
    profile->mArgs["WinFirstLevel"] = "true";
}
