#pragma once
// The Java side's four facts (channel, device id, version, whether usage
// events may be posted), asked through one static text-in, text-out method.
// Off Android the same queries are answered from the build settings.
#include <string>

class PlatformAndroid {
public:
    static const char* const kClassName;  ///< "com/vornek/kestrafin/AppActivity"
    static const char* const kMethodName; ///< "CallAndroid"
    static const char* const kSignature;  ///< (String) -> String

    /// The Java method's answer to request; "" when the method cannot be reached.
    /// Installs the desktop answers first when nothing answers the bridge yet.
    static std::string CallAndroid(const std::string& request);

    static std::string GetChannel();
    static std::string GetDeviceID();
    static std::string GetVersion();
    /// False only for the exact answer "false"; an empty answer allows posting.
    static bool GetCanPostData();

    /// Makes the bridge answer from the settings BridgeChannel, BridgeDeviceID,
    /// BridgeVersion and BridgeCanPostData (read at every query).
    static void InstallDesktopHandler();
    /// The desktop answer to one query of our method; "" for anything else.
    static std::string DesktopAnswer(const std::string& className, const std::string& methodName,
                                     const std::string& request);
};
