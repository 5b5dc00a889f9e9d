package com.vornek.kestrafin;

import android.content.Context;
import android.content.pm.PackageInfo;
import android.content.pm.PackageManager;
import android.content.res.AssetManager;
import android.os.Bundle;
import android.provider.Settings;
import android.util.DisplayMetrics;
import android.util.Log;
import android.view.View;

import org.libsdl.app.SDLActivity;

import java.io.File;
import java.io.IOException;
import java.io.InputStream;

/**
 * The game's activity: SDL2's activity hosting libkestrafin_native.so, the Java side of the
 * platform bridge ({@link #CallAndroid}), and the copy of the packed resources the game reads.
 *
 * <p>Needs the Android SDK and SDL2's Java sources (org.libsdl.app); everything that does not
 * is in {@link BridgeAnswers} and {@link AssetTree}, which the desktop tests compile and run.
 */
public class AppActivity extends SDLActivity {
    private static final String TAG = "kestrafin";
    /** Folder in the app's files holding res/: the game's resource root. */
    private static final String ROOT = "ROOT";
    /** Folder in the app's files for save.dat and the key-value store. */
    private static final String SAVES = "save";

    /** The application's context: outlives the activity, and is set before the game can ask. */
    private static volatile Context sContext;
    /** The running activity, for what only it can do (going to the background); null when none. */
    private static volatile AppActivity sActivity;
    /** The back key on the title: the game goes to the background, as the home key would. */
    static final String MOVE_TASK_TO_BACK = "MoveTaskToBack";

    /** Hands the asset manager and the SDL hints to the game library (app/android/jni/JniEntry.cpp). */
    private static native void nativeInit(AssetManager assets);

    /**
     * The platform bridge: the game's PlatformAndroid::CallAndroid calls this through JNI with
     * "GetChannel", "GetDeviceID", "GetVersion" or "GetCanPostData", and with "MoveTaskToBack"
     * (answered "true" once the activity has been asked to go to the background). Never null,
     * never throws.
     */
    public static String CallAndroid(String query) {
        if (MOVE_TASK_TO_BACK.equals(query)) {
            return moveToBackground() ? "true" : "false";
        }
        Context context = sContext;
        return BridgeAnswers.answer(query, context == null ? null : new DeviceFacts(context));
    }

    /** Called on the game's thread; the activity moves on its own (UI) thread. */
    private static boolean moveToBackground() {
        final AppActivity activity = sActivity;
        if (activity == null) {
            return false;
        }
        activity.runOnUiThread(new Runnable() {
            @Override
            public void run() {
                activity.moveTaskToBack(true);
            }
        });
        return true;
    }

    @Override
    protected String[] getLibraries() {
        // Dependencies first (Android 5 does not load them by itself); the game last, as SDL
        // calls SDL_main in the last library of this list.
        return new String[] {"c++_shared", "SDL2", "SDL2_image", "SDL2_mixer", "SDL2_ttf", "kestrafin_native"};
    }

    @Override
    protected String[] getArguments() {
        // The game runner's options (app/runner/RunOptions.h). SDL asks on its thread
        // once the surface exists, so the frame is the surface SDL draws into.
        int width = 0;
        int height = 0;
        if (mSurface != null) {
            width = mSurface.getWidth();
            height = mSurface.getHeight();
        }
        if (width <= 0 || height <= 0) {
            DisplayMetrics metrics = new DisplayMetrics();
            getWindowManager().getDefaultDisplay().getRealMetrics(metrics);
            width = metrics.widthPixels;
            height = metrics.heightPixels;
        }
        File files = getFilesDir();
        return new String[] {
            "--res", new File(files, ROOT).getPath(),
            "--save-dir", new File(files, SAVES).getPath(),
            "--size", Math.max(width, height) + "x" + Math.min(width, height),
        };
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        sContext = getApplicationContext();
        sActivity = this;
        unpackResources(); // before SDL can start the game
        super.onCreate(savedInstanceState); // loads the libraries
        try {
            nativeInit(getAssets());
        } catch (UnsatisfiedLinkError e) {
            Log.e(TAG, "the game library did not load", e); // SDL has told the player already
        }
        hideSystemBars();
    }

    @Override
    protected void onDestroy() {
        if (sActivity == this) {
            sActivity = null;
        }
        super.onDestroy();
    }

    @Override
    public void onWindowFocusChanged(boolean hasFocus) {
        super.onWindowFocusChanged(hasFocus);
        if (hasFocus) {
            hideSystemBars();
        }
    }

    private void hideSystemBars() {
        getWindow().getDecorView().setSystemUiVisibility(
                View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY
                        | View.SYSTEM_UI_FLAG_FULLSCREEN
                        | View.SYSTEM_UI_FLAG_HIDE_NAVIGATION
                        | View.SYSTEM_UI_FLAG_LAYOUT_STABLE
                        | View.SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN
                        | View.SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION);
    }

    /** Copies assets/res (the enciphered shipping tree) to files/ROOT/res once per installed build. */
    private void unpackResources() {
        try {
            PackageInfo info = getPackageManager().getPackageInfo(getPackageName(), 0);
            // The update time changes with every install, even of the same version code.
            String stamp = info.versionCode + "/" + info.lastUpdateTime;
            final AssetManager assets = getAssets();
            AssetTree.Source source = new AssetTree.Source() {
                @Override
                public String[] list(String folder) throws IOException {
                    String[] names = assets.list(folder);
                    return names == null ? new String[0] : names;
                }

                @Override
                public InputStream open(String path) throws IOException {
                    return assets.open(path, AssetManager.ACCESS_STREAMING);
                }
            };
            if (AssetTree.refresh(source, "res", new File(getFilesDir(), ROOT), stamp)) {
                Log.i(TAG, "resources copied out for build " + stamp);
            }
        } catch (IOException | PackageManager.NameNotFoundException e) {
            Log.e(TAG, "resources not copied out", e);
        }
    }

    /** The facts as this device and build know them. */
    private static final class DeviceFacts implements BridgeAnswers.Facts {
        private final Context mContext;

        DeviceFacts(Context context) {
            mContext = context;
        }

        @Override
        public String channel() {
            return BuildConfig.CHANNEL;
        }

        @Override
        public String deviceId() {
            // Per app signing key and user since Android 8; may be null.
            try {
                return Settings.Secure.getString(mContext.getContentResolver(), Settings.Secure.ANDROID_ID);
            } catch (RuntimeException e) {
                return null; // a restricted profile or a provider that refuses
            }
        }

        @Override
        public String version() {
            try {
                return mContext.getPackageManager().getPackageInfo(mContext.getPackageName(), 0).versionName;
            } catch (PackageManager.NameNotFoundException e) {
                return null;
            }
        }

        @Override
        public boolean canPostData() {
            return BuildConfig.CAN_POST_DATA;
        }
    }
}
