// Test-only JNI library for the bridge tests: lets Java drive the real bridge
// code inside libkestrafin_native.so (which it links against; nothing of the
// game is compiled in here) and see what the bridge logged.
#include <jni.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "data/GameConfig.h"
#include "engine/core/Log.h"
#include "platform/PlatformAndroid.h"
#include "platform/PlatformManager.h"

extern "C" int SDL_main(int argc, char* argv[]);

namespace {

std::atomic<int> gLookupWarnings{0};
std::atomic<int> gPlatformWarnings{0};

std::string FromBytes(JNIEnv* env, jbyteArray bytes)
{
    if (!bytes) return "";
    const jsize n = env->GetArrayLength(bytes);
    std::string out(size_t(n), '\0');
    env->GetByteArrayRegion(bytes, 0, n, reinterpret_cast<jbyte*>(&out[0]));
    return out;
}

jbyteArray ToBytes(JNIEnv* env, const std::string& text)
{
    jbyteArray out = env->NewByteArray(jsize(text.size()));
    if (out) env->SetByteArrayRegion(out, 0, jsize(text.size()), reinterpret_cast<const jbyte*>(text.data()));
    return out;
}

std::string FromJava(JNIEnv* env, jstring text)
{
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string out = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(text, chars);
    return out;
}

} // namespace

// Loaded before libkestrafin_native, so the bridge's lookup at that library's
// load is already counted.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*)
{
    engine::log::setSink([](engine::log::Level level, const char* tag, const std::string& message) {
        std::fprintf(stderr, "[%s] %s\n", tag, message.c_str());
        if (level != engine::log::Level::Warn || std::string(tag) != "platform") return;
        ++gPlatformWarnings;
        if (message.find("not found") != std::string::npos) ++gLookupWarnings;
    });
    return JNI_VERSION_1_6;
}

#define PROBE(ret, name) extern "C" JNIEXPORT ret JNICALL Java_com_vornek_kestrafin_test_BridgeProbe_##name

PROBE(jbyteArray, callAndroid)(JNIEnv* env, jclass, jbyteArray query)
{
    return ToBytes(env, PlatformAndroid::CallAndroid(FromBytes(env, query)));
}

PROBE(jbyteArray, callAndroidOnNewThread)(JNIEnv* env, jclass, jbyteArray query)
{
    // A thread the VM has never seen: the bridge attaches it for the call and detaches it again.
    const std::string request = FromBytes(env, query);
    std::string answer;
    std::thread([&] { answer = PlatformAndroid::CallAndroid(request); }).join();
    return ToBytes(env, answer);
}

PROBE(jint, callMany)(JNIEnv* env, jclass, jbyteArray query, jint times)
{
    // Many calls inside one native frame: a local reference left behind by each
    // would pile up here (and -Xcheck:jni reports it).
    const std::string request = FromBytes(env, query);
    const std::string first = PlatformAndroid::CallAndroid(request);
    jint same = 1;
    for (jint i = 1; i < times; ++i)
        if (PlatformAndroid::CallAndroid(request) == first) ++same;
    return same;
}

PROBE(jbyteArray, channel)(JNIEnv* env, jclass)
{
    return ToBytes(env, PlatformManager::GetChannel());
}
PROBE(jbyteArray, deviceId)(JNIEnv* env, jclass)
{
    return ToBytes(env, PlatformManager::GetDeviceID());
}
PROBE(jbyteArray, version)(JNIEnv* env, jclass)
{
    return ToBytes(env, PlatformManager::GetVersion());
}
PROBE(jboolean, canPostData)(JNIEnv*, jclass)
{
    return PlatformManager::GetCanPostData() ? JNI_TRUE : JNI_FALSE;
}
PROBE(jboolean, hasJavaVM)(JNIEnv*, jclass)
{
    return PlatformAndroid::HasJavaVM() ? JNI_TRUE : JNI_FALSE;
}

PROBE(void, loadSettings)(JNIEnv* env, jclass, jstring text)
{
    GameConfig::getInstance()->LoadFromText(FromJava(env, text));
}

PROBE(jint, lookupWarnings)(JNIEnv*, jclass)
{
    return gLookupWarnings.load();
}
PROBE(jint, platformWarnings)(JNIEnv*, jclass)
{
    return gPlatformWarnings.load();
}

PROBE(jboolean, exports)(JNIEnv* env, jclass, jstring symbol)
{
    // Looked up the way SDL's activity finds SDL_main: dlsym on the game library itself.
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&PlatformAndroid::CallAndroid), &info) || !info.dli_fname)
        return JNI_FALSE;
    void* library = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (!library) return JNI_FALSE;
    const bool found = dlsym(library, FromJava(env, symbol).c_str()) != nullptr;
    dlclose(library);
    return found ? JNI_TRUE : JNI_FALSE;
}

PROBE(jint, runMain)(JNIEnv* env, jclass, jobjectArray args)
{
    // The library's entry, called as SDL's activity calls it: argv[0] first, then the arguments.
    std::vector<std::string> texts{"kestrafin"};
    const jsize n = args ? env->GetArrayLength(args) : 0;
    for (jsize i = 0; i < n; ++i) {
        auto arg = static_cast<jstring>(env->GetObjectArrayElement(args, i));
        texts.push_back(FromJava(env, arg));
        env->DeleteLocalRef(arg);
    }
    std::vector<char*> argv;
    for (auto& t : texts)
        argv.push_back(&t[0]);
    argv.push_back(nullptr);
    return SDL_main(int(texts.size()), argv.data());
}
