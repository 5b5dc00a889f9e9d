#pragma once
// The Java side's four facts (channel, device id, version, whether usage
// events may be posted), asked through one static text-in, text-out method.
// With a Java VM (Android, or a desktop test that loads the game library into
// one) the method is called through JNI; otherwise, or when the class or the
// method is missing, the same queries are answered from the build settings.
#include <string>

class PlatformAndroid {
public:
    static const char* const kClassName;  ///< "com/vornek/kestrafin/AppActivity"
    static const char* const kMethodName; ///< "CallAndroid"
    static const char* const kSignature;  ///< (String) -> String

    /// The Java method's answer to request; "" when Java returns null or throws.
    /// Installs the JNI handler (with a VM) or the desktop answers when nothing answers the bridge yet.
    static std::string CallAndroid(const std::string& request);

    static std::string GetChannel();
    static std::string GetDeviceID();
    static std::string GetVersion();
    /// False only for the exact answer "false"; an empty answer allows posting.
    static bool GetCanPostData();

    /// Makes the bridge call Java through vm (a JavaVM*, not owned; the library's JNI_OnLoad
    /// passes it). Looks the class and method up at once when this thread is attached to the
    /// VM, as the loading thread is: there the application's class loader is in reach. A
    /// failed lookup is logged once and leaves the desktop answers. Null forgets the VM.
    /// No-op when the build has no JNI.
    static void SetJavaVM(void* vm);
    /// True when JNI is compiled in and a VM is set.
    static bool HasJavaVM();

    /// Makes the bridge answer from the settings BridgeChannel, BridgeDeviceID,
    /// BridgeVersion and BridgeCanPostData (read at every query).
    static void InstallDesktopHandler();
    /// The desktop answer to one query of our method; "" for anything else.
    static std::string DesktopAnswer(const std::string& className, const std::string& methodName,
                                     const std::string& request);
    /// The JNI answer to one query of our method (the desktop answer when the class or method
    /// is missing or no VM is set); "" for any other class or method.
    static std::string JavaAnswer(const std::string& className, const std::string& methodName,
                                  const std::string& request);
};
