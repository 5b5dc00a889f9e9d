#include "platform/PlatformManager.h"

#include "data/GameDataCenter.h"
#include "data/PkgType.h"
#include "data/ProfileGains.h"
#include "data/TableManager.h"
#include "data/TableRecords.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/platform/View.h"
#include "framework/YmEngine.h"
#include "framework/YmScene.h"
#include "platform/PlatformAndroid.h"

std::function<void()> PlatformManager::mGrantCallback;

std::string PlatformManager::GetChannel()
{
    return PlatformAndroid::GetChannel();
}
std::string PlatformManager::GetDeviceID()
{
    return PlatformAndroid::GetDeviceID();
}
std::string PlatformManager::GetVersion()
{
    return PlatformAndroid::GetVersion();
}
bool PlatformManager::GetCanPostData()
{
    return PlatformAndroid::GetCanPostData();
}

namespace {

// Handlers may replace the running scene; hold the one being served until its delivery ends.
template <class... A> void SendToCurrentScene(const char* name, A... a)
{
    YmScene* scene = YmEngine::getInstance()->getCurrentScene();
    if (!scene) return;
    engine::RefPtr<YmScene> hold(scene);
    scene->sendMessageToAll(name, a...);
}

} // namespace

void PlatformManager::LeaveApp()
{
    if (PlatformAndroid::HasJavaVM() && PlatformAndroid::CallAndroid(kMoveTaskToBack) == "true") return;
    YM_LOG_INFO("platform", "the back key on the title closes the game");
    if (engine::View* view = engine::Director::getInstance()->getView()) view->end();
}

void PlatformManager::GrantPkg(int id)
{
    // Whatever the grant and those who answer its broadcast give, the player is shown once.
    GainScope gains;
    GameDataCenter* profile = GameDataCenter::getInstance();
    if (id >= Pkg_Weapon_104 && id <= Pkg_AssistsFree) {
        profile->BuyPkg(id);
    } else if (id > 2200) {
        if (TStoreExchange* exchange = TableManager::GetStoreExchange(id))
            profile->addGem(exchange->mItemAmount());
    }

    if (mGrantCallback) {
        // Taken out first so the callback may set the next one without losing it.
        std::function<void()> callback = std::move(mGrantCallback);
        mGrantCallback = nullptr;
        callback();
    }

    SendToCurrentScene("PkgGranted", id);
    profile->SaveData();
    SendToCurrentScene("UpdateUI");
}
