// SPDX-License-Identifier: GPL-3.0-or-later
// The renderer side of the Java host: its native methods are the entries of libquennet.so.
// A phone host calls them from its GL thread; the test host calls them from its main thread.
package com.tavrel.quennet;

public class GameRenderer {
    /** Optional, before the first nativeInit: where the assets are and where to write. */
    public native void nativeSetPaths(String assetsDir, String writableDir);

    /** Each time the drawing surface is created; the first time starts the game. */
    public native void nativeInit(int width, int height);

    /** One frame, with the real time elapsed since the last one. */
    public native void nativeRender();

    public native void nativeOnPause();

    public native void nativeOnResume();

    /** One finger down / up, surface pixels, origin top-left. */
    public native void nativeTouchesBegin(int id, float x, float y);

    public native void nativeTouchesEnd(int id, float x, float y);

    /** Fingers moved / cancelled: parallel arrays of ids and positions. */
    public native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);

    public native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);

    /** Writes the last drawn frame as PNG; false when there is none or it cannot be written. */
    public native boolean nativeSaveFrame(String pngPath);
}
