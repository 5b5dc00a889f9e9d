package org.libsdl.app;

import android.app.Activity;
import android.os.Bundle;

/**
 * Compile-only stand-in for SDL 2.30's activity: just the members AppActivity uses, with SDL's
 * signatures, so AppActivity compiles against the real android.jar where SDL's Java sources are
 * not at hand. Never packaged: the Gradle build compiles SDL's own activity instead.
 */
public class SDLActivity extends Activity {
    protected static SDLSurface mSurface;

    protected String[] getLibraries() {
        throw new UnsupportedOperationException("stand-in");
    }

    protected String[] getArguments() {
        throw new UnsupportedOperationException("stand-in");
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        throw new UnsupportedOperationException("stand-in");
    }

    @Override
    protected void onDestroy() {
        throw new UnsupportedOperationException("stand-in");
    }

    @Override
    public void onWindowFocusChanged(boolean hasFocus) {
        throw new UnsupportedOperationException("stand-in");
    }
}
