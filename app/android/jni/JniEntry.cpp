// The library's side of the Java activity: JNI_OnLoad hands the Java VM to
// the platform bridge, and on Android the activity hands over its asset
// manager and the SDL hints the game needs before SDL_main runs.
#if defined(__ANDROID__) || defined(KESTRAFIN_HAS_JNI)
#include <jni.h>

#include "platform/PlatformAndroid.h"

#if defined(__ANDROID__)
#include <SDL.h>
#include <android/asset_manager_jni.h>

#include "data/YmFileUtilsAndroid.h"
#endif

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*)
{
    // Called on the thread that loads the library, where the application's
    // classes are in reach: the bridge looks AppActivity.CallAndroid up now.
    PlatformAndroid::SetJavaVM(vm);
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*)
{
    PlatformAndroid::SetJavaVM(nullptr);
}

#if defined(__ANDROID__)
/// AppActivity.nativeInit(AssetManager), called from onCreate once SDL has loaded the libraries.
extern "C" JNIEXPORT void JNICALL Java_com_vornek_kestrafin_AppActivity_nativeInit(JNIEnv* env, jclass,
                                                                                   jobject assets)
{
    // The native asset manager is only valid while its Java object lives: keep
    // one global reference for the life of the process.
    static jobject keptAssets = nullptr;
    if (assets && !keptAssets) {
        keptAssets = env->NewGlobalRef(assets);
        if (keptAssets) YmFileUtilsAndroid::SetAssetManager(AAssetManager_fromJava(env, keptAssets));
    }
    // The game answers the back key itself (dialogs, leaving a battle).
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
}
#endif

#endif
