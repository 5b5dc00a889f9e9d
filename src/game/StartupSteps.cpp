#include "game/StartupSteps.h"

#include "battle/GameObjectPool.h"
#include "data/GameDataCenter.h"
#include "data/GameSaver.h"
#include "data/ProfileGains.h"
#include "data/TableManager.h"
#include "data/YmFileUtils.h"
#include "engine/app/Director.h"
#include "engine/skeleton/Factory.h"
#include "framework/SceneManager.h"
#include "framework/YmBackKey.h"
#include "framework/YmSoundSettings.h"
#include "menus/MenuDialogSeam.h"
#include "menus/RewardNotice.h"
#include "platform/EventManager.h"
#include "platform/PlatformManager.h"

namespace StartupSteps {

bool InstallResourceReader()
{
    YmFileUtils::SetFileUtils();
    return true;
}

bool CheckAllTables()
{
    TableManager::CheckAllTables();
    return true;
}

bool ReadProfile()
{
    GameDataCenter::getInstance()->ReadData();
    // A purchase saves on the frame that made it; the disk is left to a thread of the store.
    GameSaver::getInstance()->WriteInBackground();
    return true;
}

bool PostLoginEvent()
{
    EventManager::getInstance()->PostEvent("login", "", "");
    return true;
}

void ConnectSubsystems()
{
    SceneManager::getInstance()->mOnBattleLeft = [] { ClearBattlePool(); };
    MenuDialogSeam::Install();
    // Every grant shows what it gave.
    GainScope::SetHandler([](const std::vector<Gain>& gains) { RewardNotice::getInstance()->Show(gains); });
    YmBackKey::mLeaveApp = [] { PlatformManager::LeaveApp(); };
    YmBackKey::Install();
    YmSoundSettings::Install();
    // After each scene change the armature images nothing shows any more are let go, before
    // the engine's own caches drop theirs: a long session keeps what its screen shows.
    engine::Director::getInstance()->setSceneLeftHook(
        [] { skeleton::Factory::getInstance()->releaseUnusedTextures(); });
}

bool ClearBattlePool()
{
    GameObjectPool::getInstance()->ClearPool();
    return true;
}

} // namespace StartupSteps
