// The battle manager's end of a battle (victory, unlocks, defeat and revive) and its pauses and offers.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "battle/BattleDialogs.h"
#include "battle/BattleHud.h"
#include "battle/GameMainLogic.h"
#include "battle/GameMainManager.h"
#include "battle/LevelDataCenter.h"
#include "battle/LevelScriptRunner.h"
#include "battle/PlayerLogic.h"
#include "data/GameDataCenter.h"
#include "data/GoodKind.h"
#include "data/PkgType.h"
#include "data/TableManager.h"
#include "engine/action/Actions.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/skeleton/Armature.h"
#include "framework/DialogSeam.h"
#include "framework/YmEngine.h"
#include "framework/YmUtils.h"
#include "platform/EventManager.h"

using engine::Node;
using engine::Vec2;

// ---------------------------------------------------------------- end of the battle

void GameMainManager::ShowGameWin(bool flag)
{
    if (mGameMode == EGameMode::Tutorial || mGameState != EGameState::Playing) return;
    mGameState = EGameState::Won;
    LevelClear();
    LevelDataCenter::getInstance()->mBattleResult = EBattleResult::Won;
    Node* owner = getOwner();
    if (!owner) return;
    YmUtils::Invoke(owner, 1.f, Guarded([this] { ShowWinEffect(); }));
    YmUtils::Invoke(owner, 3.f, Guarded([this] { ShowWinDialog(); }));
}

void GameMainManager::ShowWinEffect()
{
    if (!mGameLayer) return;
    skeleton::Armature* fx = YmUtils::CreateOnceSkeletonAnimation(
        YmEngine::getWinPoint(0.5f, 0.5f) + Vec2(-60.f, 0.f), "WinEffect", "Start");
    if (!fx) return;
    fx->getAnimation()->setTimeScale(0.5f);
    mGameLayer->addChild(fx, 10);
    if (engine::ParticleSystemQuad* sparks = engine::ParticleSystemQuad::create("Fx/xx.plist")) {
        sparks->setPosition(YmEngine::getWinPoint(-0.5f, 0.f));
        sparks->setAutoRemoveOnFinish(true);
        sparks->setDuration(2.f);
        fx->addChild(sparks);
        sparks->runAction(engine::MoveTo::create(1.f, YmEngine::getWinPoint(0.5f, 0.f) + Vec2(250.f, 0.f)));
    }
}

void GameMainManager::ShowWinDialog()
{
    if (!mDialogManager) return;
    int unlocked = LevelDataCenter::getInstance()->mUnlockObject;
    if (unlocked == -1)
        mDialogManager->ShowGameWin(true);
    else
        mDialogManager->ShowUnlockUI(true, unlocked);
}

namespace {
/// Splits "Kind_id" of a level's icon; false unless the id is a whole decimal number.
bool ParseLevelIcon(const std::string& icon, std::string& kind, int& id)
{
    std::vector<std::string> parts = YmUtils::SpliteString(icon, "_");
    if (parts.size() < 2 || parts[1].empty()) return false;
    const std::string& digits = parts[1];
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    if (digits.size() > 9) return false;
    kind = parts[0];
    id = std::atoi(digits.c_str());
    return true;
}
} // namespace

void GameMainManager::LevelClear()
{
    LevelDataCenter* level = LevelDataCenter::getInstance();
    GameDataCenter* profile = GameDataCenter::getInstance();
    int number = level->mLevel;
    // Replaying an older level grants nothing.
    if (number != profile->getUnlockLevel()) return;

    TLevelInfo* info = TableManager::GetLevelInfo(number);
    std::string kind;
    int id = 0;
    // The word must name the id's own kind ("Weapon_401" would equip a pet as a weapon), and the object
    // must have a record to be played with.
    if (info && ParseLevelIcon(info->mIcon(), kind, id)) {
        const EGoodKind idKind = KindOfGood(id);
        if (kind == "Pet" && idKind == EGoodKind::Pet && TableManager::GetPet(id, 1)) {
            if (profile->getPetLevel(id) < 1) {
                profile->addPetLevel(id, 1);
                level->mUnlockObject = id;
                profile->setObjectTypeNewUnlock(EGoodKind::Pet, true);
            }
        } else if (kind == "Weapon" && idKind == EGoodKind::Weapon && TableManager::GetWeapon(id, 1)) {
            if (profile->getWeaponLevel(id) < 1) {
                profile->addWeaponLevel(id, 1);
                level->mUnlockObject = id;
                profile->setObjectTypeNewUnlock(EGoodKind::Weapon, true);
            }
        } else if (kind == "Item" && idKind == EGoodKind::Item && TableManager::GetItem(id, 1)) {
            if (profile->getItemLevel(id) < 1) {
                profile->addItemLevel(id, 1);
                profile->addItemCount(id, 3);
                level->mUnlockObject = id;
                profile->setObjectTypeNewUnlock(EGoodKind::Item, true);
            }
        }
    }
    if (number % 2 == 0) profile->setIsPopFreePkg(true);
    level->mAwardGold = info ? info->mLevelAward() : 0;
    profile->addGold(level->mAwardGold);
    profile->addUnlockLevel();
    profile->SaveData();
    if (mUIManager) mUIManager->UpdateUI();
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    EventManager::getInstance()->PostEvent("WinLevel", text, "");
}

void GameMainManager::OnPlayerDie()
{
    // Only a battle being played can be lost; after the victory the level stays won.
    if (mGameState != EGameState::Playing) return;
    if (mGameLogic) mGameLogic->OnPlayerDie();
}

void GameMainManager::ShowRevive()
{
    mGameState = EGameState::Reviving;
    PauseGame(true);
    if (mDialogManager)
        mDialogManager->ShowRevive(true);
    else
        LevelFailed(); // no revive offer without the dialogs: the battle is lost
}

void GameMainManager::ReviveShip()
{
    mGameState = EGameState::Playing;
    AddHP(99999);
}

void GameMainManager::LevelFailed()
{
    LevelDataCenter::getInstance()->mBattleResult = EBattleResult::Lost;
    GameDataCenter::getInstance()->SaveData();
}

// ---------------------------------------------------------------- pause and offers

void GameMainManager::PauseGame(bool paused)
{
    // The last-kill slow motion would otherwise slow the dialogs, and everything after them.
    if (paused) EndZoomNow();
    if (getOwner()) YmUtils::PauseNode(getOwner(), paused);
    if (mScriptRunner) {
        if (paused)
            mScriptRunner->ForcePause();
        else
            mScriptRunner->ForceResume();
    }
}

void GameMainManager::ShowGamePause(bool paused)
{
    PauseGame(paused);
    if (mDialogManager) mDialogManager->ShowPause(paused);
    DialogSeam* dialogs = DialogSeam::get();
    if (paused && !GameDataCenter::getInstance()->hasBuyPkg(Pkg_Weapon_Group) &&
        dialogs->HasPkgDialog(Pkg_Weapon_Group))
        dialogs->ShowPkg(Pkg_Weapon_Group, nullptr);
}

std::function<void()> GameMainManager::Guarded(std::function<void()> f) const
{
    // The serial, not the pointer: a later battle's manager may be made at the same address.
    return [serial = mSerial, f = std::move(f)] {
        if (IsCurrent(serial)) f();
    };
}

std::function<void()> GameMainManager::ResumeAfterOffer()
{
    return Guarded([this] { PauseGame(false); });
}

bool GameMainManager::PopPackage(int packageId)
{
    DialogSeam* dialogs = DialogSeam::get();
    // An id without a dialog would pause the battle waiting for a close that never comes.
    if (!dialogs->HasPkgDialog(packageId)) return false;
    PauseGame(true);
    dialogs->ShowPkg(packageId, ResumeAfterOffer());
    return true;
}

bool GameMainManager::PopPackageWithFree(int packageId)
{
    DialogSeam* dialogs = DialogSeam::get();
    // The four free offers, each as likely.
    int free = engine::Random::rangeInt(Pkg_HonorFree, Pkg_AssistsFree);
    if (!dialogs->HasPkgDialog(free)) return PopPackage(packageId);
    PauseGame(true);
    dialogs->ShowPkg(free, Guarded([this, packageId] {
                         DialogSeam* seam = DialogSeam::get();
                         if (seam->HasPkgDialog(packageId))
                             seam->ShowPkg(packageId, ResumeAfterOffer());
                         else
                             PauseGame(false);
                     }));
    return true;
}

void GameMainManager::ShowShop(int page)
{
    PauseGame(true);
    DialogSeam::get()->ShowShop(page, ResumeAfterOffer());
}
