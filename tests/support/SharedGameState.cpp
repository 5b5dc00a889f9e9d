#include "support/SharedGameState.h"

#include "battle/GameObjectPool.h"
#include "battle/LevelDataCenter.h"
#include "data/GameDataCenter.h"
#include "data/GameSaver.h"
#include "framework/DialogSeam.h"
#include "menus/GlobalDialog.h"
#include "menus/UILevelBtn.h"

namespace kftest {

void ResetSharedGameState()
{
    // The dialogs first: their nodes may hold pooled objects and point into the last scene.
    DialogSeam::set(nullptr);
    if (GlobalDialog::mInstance) GlobalDialog::mInstance->Reset();
    GameObjectPool::getInstance()->ClearPool();
    LevelDataCenter::getInstance()->Reset();
    GameSaver::getInstance()->GetDictionary().clear();
    GameDataCenter* profile = GameDataCenter::getInstance();
    profile->mArgs.clear();
    profile->mCanSave = true;
    UILevelBtn::mStartCounter = 0;
    UILevelBtn::mShopPkgType = 1;
}

} // namespace kftest
