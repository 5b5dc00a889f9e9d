package org.libsdl.app;

import android.content.Context;
import android.view.SurfaceView;

/** Compile-only stand-in for SDL 2.30's surface: AppActivity reads only its size. */
public class SDLSurface extends SurfaceView {
    public SDLSurface(Context context) {
        super(context);
    }
}
