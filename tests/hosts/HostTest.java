// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the game in a real JVM through libquennet.so, as a phone host would: paths, the first
// surface, frames, a tap on the title screen's play button, the back button of level select,
// pause and resume, a re-created surface, a saved frame. Checks what reached the host class.
//
// usage: HostTest recording|throwing|missing ASSETS_DIR
package com.tavrel.quennet;

import java.io.File;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Comparator;
import java.util.stream.Stream;

public final class HostTest {
    private static final int WIDTH = 1024;
    private static final int HEIGHT = 768;
    private static int failures;

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) {
            failures++;
        }
    }

    private static void frames(GameRenderer renderer, int count) throws InterruptedException {
        for (int i = 0; i < count; i++) {
            renderer.nativeRender();
            Thread.sleep(16);
        }
    }

    // Design units of the 1024x768 layout (y up) to the surface's pixels (y down).
    private static void tap(GameRenderer renderer, float x, float y) throws InterruptedException {
        float hx = x * WIDTH / 1024f;
        float hy = HEIGHT - y * HEIGHT / 768f;
        renderer.nativeTouchesBegin(0, hx, hy);
        renderer.nativeTouchesMove(new int[] {0}, new float[] {hx}, new float[] {hy});
        renderer.nativeTouchesEnd(0, hx, hy);
        frames(renderer, 3);
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 2) {
            System.err.println("usage: HostTest recording|throwing|missing ASSETS_DIR");
            System.exit(2);
        }
        String variant = args[0];
        boolean hasAdMethod = !variant.equals("missing");
        Path data = Files.createTempDirectory("quennet-jvm-");
        try {
            run(variant, hasAdMethod, args[1], data);
        } catch (Throwable t) {
            // An exception the library left pending surfaces here, when a native method returns.
            t.printStackTrace();
            failures++;
        } finally {
            try (Stream<Path> walk = Files.walk(data)) {
                walk.sorted(Comparator.reverseOrder()).map(Path::toFile).forEach(File::delete);
            }
        }
        System.out.println(failures == 0 ? "PASSED" : failures + " FAILED");
        System.exit(failures == 0 ? 0 : 1);
    }

    private static void run(String variant, boolean hasAdMethod, String assets, Path data)
            throws Exception {
        System.loadLibrary("quennet");
        GameRenderer renderer = new GameRenderer();
        // Outside the Basic Multilingual Plane, which JNI's modified UTF-8 spells differently.
        Path writable = Files.createDirectory(data.resolve("sp\u00e4ter-\ud83d\ude00"));
        renderer.nativeSetPaths(assets, writable.toString() + "/");

        // First surface: the game starts and builds the title screen once.
        renderer.nativeInit(WIDTH, HEIGHT);
        Path early = data.resolve("early.png");
        check(!renderer.nativeSaveFrame(early.toString()) && !Files.exists(early),
                "no frame is saved before the first one is drawn");
        frames(renderer, 10);
        check(Files.isRegularFile(writable.resolve("Data.db")),
                "Data.db created in the writable directory, whose name is not ASCII");
        int titleScreens = 1;
        check(Quennet.showInterStitialCalls == (hasAdMethod ? titleScreens : 0),
                "one interstitial request per title screen (" + Quennet.showInterStitialCalls + ")");

        // Play, then level select's back button: a second title screen.
        tap(renderer, 846, 130);
        frames(renderer, 120);  // level select's rows slide in and are enabled after 1.5 s
        // Coordinates that are no number, through every touch entry, on the rows: they once
        // carried both rows away, and the back button must still answer below.
        float[] bad = {Float.NaN, Float.POSITIVE_INFINITY, Float.NEGATIVE_INFINITY};
        for (float b : bad) {
            renderer.nativeTouchesBegin(3, b, 300);
            renderer.nativeTouchesBegin(4, 300, 420);
            renderer.nativeTouchesMove(new int[] {4}, new float[] {360}, new float[] {420});
            renderer.nativeTouchesMove(new int[] {4}, new float[] {b}, new float[] {b});
            frames(renderer, 1);
            renderer.nativeTouchesEnd(4, b, 420);
            renderer.nativeTouchesBegin(5, 200, 420);
            renderer.nativeTouchesCancel(new int[] {5}, new float[] {b}, new float[] {420});
            frames(renderer, 30);
        }
        tap(renderer, 55, 715);
        frames(renderer, 5);
        titleScreens++;
        check(Quennet.showInterStitialCalls == (hasAdMethod ? titleScreens : 0),
                "a return to the title screen asks again (" + Quennet.showInterStitialCalls + ")");

        // Pause, resume, and the surface re-created: no new title screen.
        renderer.nativeOnPause();
        frames(renderer, 3);
        renderer.nativeOnResume();
        renderer.nativeInit(WIDTH, HEIGHT);
        frames(renderer, 10);
        check(Quennet.showInterStitialCalls == (hasAdMethod ? titleScreens : 0),
                "a re-created surface builds no second game (" + Quennet.showInterStitialCalls + ")");

        // Touches the game has never seen, and odd arrays, change nothing.
        renderer.nativeTouchesEnd(42, 10, 10);
        renderer.nativeTouchesMove(new int[] {1, 2}, new float[] {5}, new float[] {5, 6, 7});
        renderer.nativeTouchesCancel(null, null, null);
        frames(renderer, 2);

        Path frame = data.resolve("frame.png");
        check(renderer.nativeSaveFrame(frame.toString()) && Files.size(frame) > 0,
                "the game still draws: frame saved");
        check(!renderer.nativeSaveFrame(null), "a null path saves nothing");
        check(!renderer.nativeSaveFrame(data.toString() + "/a\u0000b.png")
                        && !Files.exists(data.resolve("a")),
                "a path holding U+0000 saves nothing, not even under the part before it");
        System.out.println("variant " + variant + ": game running");
    }
}
