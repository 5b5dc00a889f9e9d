/*
 * Wraps single calls into other subsystems so that the caller builds whether or not their headers
 * are present. Presence is settled at compile time, and each function returns false when its
 * subsystem was left out.
 */
#include "framework/StartupSteps.h"

#if __has_include("data/YmFileUtils.h")
#include "data/YmFileUtils.h"
// Defined only beside the include, so the header and the call that needs it are compiled in or out
// together.
#define KF_HAS_RESOURCE_READER 1
#endif
#if __has_include("data/TableManager.h")
#include "data/TableManager.h"
#define KF_HAS_TABLES 1
#endif
#if __has_include("data/GameDataCenter.h")
#include "data/GameDataCenter.h"
#define KF_HAS_PROFILE 1
#endif
#if __has_include("platform/EventManager.h")
#include "platform/EventManager.h"
#define KF_HAS_ANALYTICS 1
#endif
#if __has_include("battle/GameObjectPool.h")
#include "battle/GameObjectPool.h"
#define KF_HAS_POOL 1
#endif

namespace StartupSteps {

bool InstallResourceReader()
{
#ifdef KF_HAS_RESOURCE_READER
    YmFileUtils::SetFileUtils();
    // True says that the call was made and returned; SetFileUtils itself reports no result. The
    // other steps follow the same pattern.
    return true;
#else
    return false;
#endif
}

bool CheckAllTables()
{
#ifdef KF_HAS_TABLES
    TableManager::CheckAllTables();
    return true;
#else
    return false;
#endif
}

bool ReadProfile()
{
#ifdef KF_HAS_PROFILE
    GameDataCenter::getInstance()->ReadData();
    return true;
#else
    return false;
#endif
}

bool PostLoginEvent()
{
#ifdef KF_HAS_ANALYTICS
    EventManager::getInstance()->PostEvent("login", "", "");
    return true;
#else
    return false;
#endif
}

bool ClearBattlePool()
{
#ifdef KF_HAS_POOL
    GameObjectPool::getInstance()->ClearPool();
    return true;
#else
    return false;
#endif
}

} // namespace StartupSteps
