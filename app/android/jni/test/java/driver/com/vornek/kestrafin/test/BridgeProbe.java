package com.vornek.kestrafin.test;

/** Native side: app/android/jni/test/BridgeProbe.cpp, calling the bridge inside libkestrafin_native.so. */
final class BridgeProbe {
    private BridgeProbe() {}

    /** PlatformAndroid::CallAndroid; texts as UTF-8 bytes so no JNI conversion stands between. */
    static native byte[] callAndroid(byte[] query);

    static native byte[] callAndroidOnNewThread(byte[] query);

    /** Calls CallAndroid times times in one native frame; how many answers matched the first. */
    static native int callMany(byte[] query, int times);

    /** The platform front: PlatformManager::GetChannel and the others. */
    static native byte[] channel();

    static native byte[] deviceId();

    static native byte[] version();

    static native boolean canPostData();

    static native boolean hasJavaVM();

    /** GameConfig::LoadFromText: the desktop answers' settings. */
    static native void loadSettings(String text);

    /** Warnings tagged "platform" saying a class or method was not found, since the probe loaded. */
    static native int lookupWarnings();

    static native int platformWarnings();

    /** Whether the game library exports symbol (found as SDL's activity finds SDL_main). */
    static native boolean exports(String symbol);

    /** SDL_main of the game library with these arguments (after argv[0]). */
    static native int runMain(String[] args);
}
