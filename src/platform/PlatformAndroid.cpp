/*
 * Answers named text queries through the engine's Java bridge, from a Java method when a VM is set
 * and from the settings otherwise. With a VM, CallAndroid's query reaches JavaAnswer, which gets a
 * JNIEnv for the thread, makes sure the method is looked up and calls it; if either step fails,
 * DesktopAnswer replies instead. The VM, the class reference and the method id live in the one
 * JavaTarget that Target() returns. SetJavaVM fills and resets it, and is best called on a thread
 * already attached to the VM, so that the class lookup happens there.
 */
#include "platform/PlatformAndroid.h"

#include "data/GameConfig.h"
#include "engine/core/Log.h"
#include "engine/platform/JavaBridge.h"

#if defined(__ANDROID__) || defined(KESTRAFIN_HAS_JNI)
// Left undefined in other builds, where #if reads it as 0: the JNI parts drop out and HasJavaVM
// returns false.
#define KESTRAFIN_JNI 1
#include <jni.h>

#include "platform/JavaText.h"
#endif

const char* const PlatformAndroid::kClassName = "com/vornek/kestrafin/AppActivity";
const char* const PlatformAndroid::kMethodName = "CallAndroid";
const char* const PlatformAndroid::kSignature = "(Ljava/lang/String;)Ljava/lang/String;";

#if KESTRAFIN_JNI
namespace {

struct JavaTarget {
    JavaVM* vm = nullptr;
    jclass cls = nullptr; ///< global reference, kept while the VM is
    jmethodID method = nullptr;
    bool lookedUp = false; ///< found or not: a class does not gain methods later
};

JavaTarget& Target()
{
    static JavaTarget target;
    return target;
}

/// The calling thread's JNIEnv; a thread that is not attached is attached for the call and
/// detached again, so no thread leaves attached.
class ScopedEnv {
public:
    explicit ScopedEnv(JavaVM* vm) : mVM(vm)
    {
        void* env = nullptr;
        // Results other than JNI_OK and JNI_EDETACHED, such as an unsupported version, leave mEnv
        // null, so callers must test get().
        jint rc = vm->GetEnv(&env, JNI_VERSION_1_6);
        if (rc == JNI_OK) {
            mEnv = static_cast<JNIEnv*>(env);
        } else if (rc == JNI_EDETACHED) {
#if defined(__ANDROID__)
            // Android's jni.h declares this parameter as JNIEnv**, the desktop JDK's as void**,
            // hence the two branches.
            if (vm->AttachCurrentThread(&mEnv, nullptr) != JNI_OK) mEnv = nullptr;
#else
            if (vm->AttachCurrentThread(&env, nullptr) == JNI_OK) mEnv = static_cast<JNIEnv*>(env);
#endif
            // Set only when this object did the attaching. A thread that was attached before, such
            // as one running Java code, must stay attached when the object goes.
            mAttached = mEnv != nullptr;
        }
    }
    ~ScopedEnv()
    {
        if (mAttached) mVM->DetachCurrentThread();
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    JNIEnv* get() const
    {
        return mEnv;
    }

private:
    JavaVM* mVM;
    JNIEnv* mEnv = nullptr;
    bool mAttached = false;
};

/// True when the class and the static method are at hand. Runs the lookup once per VM.
bool LookUp(JNIEnv* env)
{
    JavaTarget& t = Target();
    if (t.lookedUp) return t.method != nullptr;
    // Set before the attempt, so a failure is remembered too and later queries go to the settings
    // without a new search or warning.
    t.lookedUp = true;
    jclass local = env->FindClass(PlatformAndroid::kClassName);
    if (!local || env->ExceptionCheck()) {
        // A pending exception must be cleared before further JNI calls such as the next query's.
        env->ExceptionClear(); // NoClassDefFoundError
        YM_LOG_WARN("platform", "Java class %s not found: the bridge answers from the settings",
                    PlatformAndroid::kClassName);
        return false;
    }
    jmethodID method =
        env->GetStaticMethodID(local, PlatformAndroid::kMethodName, PlatformAndroid::kSignature);
    if (!method || env->ExceptionCheck()) {
        env->ExceptionClear(); // NoSuchMethodError
        env->DeleteLocalRef(local);
        YM_LOG_WARN("platform", "Java method static %s.%s%s not found: the bridge answers from the settings",
                    PlatformAndroid::kClassName, PlatformAndroid::kMethodName, PlatformAndroid::kSignature);
        return false;
    }
    // The local reference is good only on this thread and for a limited time; the global one
    // serves later calls from any thread and keeps the class loaded, which keeps the method id
    // valid.
    t.cls = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (!t.cls) {
        env->ExceptionClear();
        YM_LOG_WARN("platform", "no global reference to %s: the bridge answers from the settings",
                    PlatformAndroid::kClassName);
        return false;
    }
    // Stored last: a non-null method tells later calls that cls is set as well.
    t.method = method;
    return true;
}

void ForgetTarget()
{
    JavaTarget& t = Target();
    // The reference belongs to the old VM, so it is deleted through that VM before the reset drops
    // both. The reset also clears lookedUp, so the next VM gets its own lookup.
    if (t.vm && t.cls) {
        ScopedEnv env(t.vm);
        if (env.get()) env.get()->DeleteGlobalRef(t.cls);
    }
    t = JavaTarget();
}

std::string ToUtf8(JNIEnv* env, jstring text)
{
    const jsize length = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    if (!units) {
        env->ExceptionClear(); // out of memory
        return "";
    }
    static_assert(sizeof(jchar) == sizeof(char16_t), "jchar is a UTF-16 code unit");
    // The length is passed along because the units may contain NUL and need not end with one. The
    // result is a copy, so the units can be released right after.
    std::string out = JavaText::ToUtf8(reinterpret_cast<const char16_t*>(units), size_t(length));
    env->ReleaseStringChars(text, units);
    return out;
}

/// One call of the looked-up method. Every local reference made here is deleted before
/// returning: the game's thread may never return to Java, so nothing else would free them.
std::string CallJava(JNIEnv* env, const std::string& request)
{
    const JavaTarget& t = Target();
    const std::u16string units = JavaText::FromUtf8(request);
    jstring jrequest = env->NewString(reinterpret_cast<const jchar*>(units.data()), jsize(units.size()));
    if (!jrequest) {
        env->ExceptionClear(); // out of memory
        return "";
    }
    jobject jresult = env->CallStaticObjectMethod(t.cls, t.method, jrequest);
    // One of the few JNI calls allowed while an exception is pending, so it can come before the
    // check.
    env->DeleteLocalRef(jrequest);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        if (jresult) env->DeleteLocalRef(jresult);
        YM_LOG_WARN("platform", "%s.%s(\"%s\") threw: answering \"\"", PlatformAndroid::kClassName,
                    PlatformAndroid::kMethodName, request.c_str());
        return "";
    }
    if (!jresult) return "";
    std::string out = ToUtf8(env, static_cast<jstring>(jresult));
    env->DeleteLocalRef(jresult);
    return out;
}

} // namespace
#endif

std::string PlatformAndroid::CallAndroid(const std::string& request)
{
    // Whoever answers the bridge already (the JNI handler, a test) keeps answering.
    if (!engine::JavaBridge::hasHandler()) {
        // Chosen only while the bridge has no handler, so a VM set later takes over through
        // SetJavaVM, not here.
        if (HasJavaVM())
            engine::JavaBridge::setHandler(&PlatformAndroid::JavaAnswer);
        else
            InstallDesktopHandler();
    }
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

void PlatformAndroid::SetJavaVM(void* vm)
{
#if KESTRAFIN_JNI
    JavaVM* next = static_cast<JavaVM*>(vm);
    if (next == Target().vm) return; // JNI_OnLoad may run more than once for one VM
    // Must come before the new VM is stored, since it needs the old one to delete the class
    // reference.
    ForgetTarget();
    Target().vm = next;
    // Replaces any handler already installed, the desktop one included, whereas CallAndroid only
    // fills a gap.
    engine::JavaBridge::setHandler(next ? engine::JavaBridge::Handler(&PlatformAndroid::JavaAnswer)
                                        : nullptr);
    if (!next) return;
    void* env = nullptr;
    // The result can be ignored: after a failed lookup JavaAnswer falls back to the settings. If
    // this thread is not attached, the lookup waits for the first query.
    if (next->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) LookUp(static_cast<JNIEnv*>(env));
#else
    (void)vm;
#endif
}

bool PlatformAndroid::HasJavaVM()
{
#if KESTRAFIN_JNI
    return Target().vm != nullptr;
#else
    return false;
#endif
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

std::string PlatformAndroid::JavaAnswer(const std::string& className, const std::string& methodName,
                                        const std::string& request)
{
    if (className != kClassName || methodName != kMethodName) return "";
#if KESTRAFIN_JNI
    if (JavaVM* vm = Target().vm) {
        ScopedEnv env(vm);
        // Once the method is found its answer is final: the "" of a null result or an exception is
        // returned as it is, not replaced by a setting.
        if (env.get() && LookUp(env.get())) return CallJava(env.get(), request);
    }
#endif
    return DesktopAnswer(className, methodName, request);
}
