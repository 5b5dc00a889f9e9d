#include "platform/PlatformAndroid.h"

#include "data/GameConfig.h"
#include "engine/platform/JavaBridge.h"

const char* const PlatformAndroid::kClassName = "com/vornek/kestrafin/AppActivity";
const char* const PlatformAndroid::kMethodName = "CallAndroid";
const char* const PlatformAndroid::kSignature = "(Ljava/lang/String;)Ljava/lang/String;";

std::string PlatformAndroid::CallAndroid(const std::string& request)
{
    // The Android entry installs its JNI handler before the game starts; any
    // other host gets the configured answers.
    if (!engine::JavaBridge::hasHandler()) InstallDesktopHandler();
    return engine::JavaBridge::callStaticStringMethod(kClassName, kMethodName, request);
}

std::string PlatformAndroid::GetChannel()
{
    return CallAndroid("GetChannel");
}
std::string PlatformAndroid::GetDeviceID()
{
    return CallAndroid("GetDeviceID");
}
std::string PlatformAndroid::GetVersion()
{
    return CallAndroid("GetVersion");
}
bool PlatformAndroid::GetCanPostData()
{
    return CallAndroid("GetCanPostData") != "false";
}

void PlatformAndroid::InstallDesktopHandler()
{
    engine::JavaBridge::setHandler(&PlatformAndroid::DesktopAnswer);
}

std::string PlatformAndroid::DesktopAnswer(const std::string& className, const std::string& methodName,
                                           const std::string& request)
{
    if (className != kClassName || methodName != kMethodName) return "";
    GameConfig* config = GameConfig::getInstance();
    // Defaults match the shipped settings; without them nothing is posted.
    if (request == "GetChannel") return config->Get("BridgeChannel", "desktop");
    if (request == "GetDeviceID") return config->Get("BridgeDeviceID", "");
    if (request == "GetVersion") return config->Get("BridgeVersion", "1.0.0");
    if (request == "GetCanPostData") return config->Get("BridgeCanPostData", "false");
    return "";
}
