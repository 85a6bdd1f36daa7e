// SPDX-License-Identifier: GPL-3.0-or-later
// The phone's voice in another language, in a real JVM through libquennet.so: the JVM's
// locale (Spanish, from the command line) picks the game's language; a touch on an object
// asks the host class's speak(text, language) for its Spanish name with the Spanish tag, and
// plays no recording; when the host has no voice for it, the game's own Spanish recording
// plays. The names are looked up here in the game's own data files, not asked of the game.
//
// usage: SpeakTest ASSETS_DIR
package com.tavrel.quennet;

import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Comparator;
import java.util.stream.Stream;

public final class SpeakTest {
    private static final int WIDTH = 1024;
    private static final int HEIGHT = 768;
    private static final int LEVEL = 1;
    private static int failures;

    // From libquennet_jvm_probe.so (tests/hosts/JvmProbe.cpp).
    private static native void openLevel(int level, int way);
    private static native String objectName(int k);
    private static native float[] objectCentre(int k);
    private static native String playedEffects();

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) {
            failures++;
        }
    }

    private static void frames(GameRenderer renderer, int count) {
        for (int i = 0; i < count; i++) {
            renderer.nativeRender();
        }
    }

    // World units of the 1024x768 surface (y up) to its pixels (y down).
    private static void tap(GameRenderer renderer, float[] at) {
        float x = at[0];
        float y = HEIGHT - at[1];
        renderer.nativeTouchesBegin(0, x, y);
        renderer.nativeTouchesEnd(0, x, y);
        frames(renderer, 3);
    }

    // The level's theme and the object's shown name, from assets/levels.tsv.
    private static String[] themeAndShownName(Path assets, String object) throws Exception {
        for (String line : Files.readAllLines(assets.resolve("levels.tsv"), StandardCharsets.UTF_8)) {
            if (line.startsWith("#") || line.isEmpty()) {
                continue;
            }
            String[] cells = line.split("\t", -1);
            if (cells[0].equals(String.valueOf(LEVEL)) && cells[2].equals(object)) {
                String shown = cells.length > 7 && !cells[7].isEmpty() ? cells[7] : object;
                return new String[] {cells[1], shown};
            }
        }
        return null;
    }

    // The name in a texts file: the level's own word ("Theme: Name") first, then the name's.
    private static String translated(Path texts, String theme, String shown) throws Exception {
        String section = "";
        String general = null;
        for (String raw : Files.readAllLines(texts, StandardCharsets.UTF_8)) {
            String line = raw.trim();
            if (line.startsWith("[")) {
                section = line;
                continue;
            }
            int at = line.indexOf(" = ");
            if (!section.equals("[objects]") || at < 0) {
                continue;
            }
            String key = line.substring(0, at);
            if (key.equals(theme + ": " + shown)) {
                return line.substring(at + 3);
            }
            if (key.equals(shown)) {
                general = line.substring(at + 3);
            }
        }
        return general;
    }

    private static String speechTag(Path texts) throws Exception {
        for (String line : Files.readAllLines(texts, StandardCharsets.UTF_8)) {
            if (line.startsWith("speech = ")) {
                return line.substring("speech = ".length()).trim();
            }
        }
        return null;
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 1) {
            System.err.println("usage: SpeakTest ASSETS_DIR");
            System.exit(2);
        }
        Path data = Files.createTempDirectory("quennet-jvm-speak-");
        try {
            run(Paths.get(args[0]), data);
        } catch (Throwable t) {
            t.printStackTrace();
            failures++;
        } finally {
            try (Stream<Path> walk = Files.walk(data)) {
                walk.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
            }
        }
        System.out.println(failures == 0 ? "PASSED" : failures + " FAILED");
        System.exit(failures == 0 ? 0 : 1);
    }

    private static void run(Path assets, Path data) throws Exception {
        String language = java.util.Locale.getDefault().getLanguage();
        Path texts = assets.resolve("lang").resolve(language).resolve("texts.txt");
        check(!language.equals("en") && Files.isRegularFile(texts),
                "the JVM runs in another language (" + language + ")");
        System.loadLibrary("quennet");
        System.loadLibrary("quennet_jvm_probe");
        GameRenderer renderer = new GameRenderer();
        renderer.nativeSetPaths(assets.toString(), data.toString() + "/");
        renderer.nativeInit(WIDTH, HEIGHT);
        frames(renderer, 5);
        openLevel(LEVEL, 1);
        frames(renderer, 10);

        String tag = speechTag(texts);
        for (int k = 1; k <= 2; k++) {
            String object = objectName(k);
            float[] at = objectCentre(k);
            check(object != null && at != null, "slot " + k + " has an object on the level");
            if (object == null || at == null) {
                return;
            }
            String[] themeShown = themeAndShownName(assets, object);
            String word = translated(texts, themeShown[0], themeShown[1]);
            check(word != null && !word.equals(themeShown[1]),
                    object + " has a name of its own in " + language + " (" + word + ")");
            boolean voice = k == 1;
            Quennet.hasVoice = voice;
            Quennet.lastSpokenText = null;
            Quennet.lastSpokenLanguage = null;
            tap(renderer, at);
            check(word != null && word.equals(Quennet.lastSpokenText),
                    "the host is asked to say \"" + word + "\" (was \"" + Quennet.lastSpokenText + "\")");
            check(tag != null && tag.equals(Quennet.lastSpokenLanguage),
                    "in " + tag + " (was " + Quennet.lastSpokenLanguage + ")");
            String own = "Say_" + object + ".mp3";
            Path shipped = assets.resolve("lang").resolve(language).resolve(own);
            boolean played = false;
            for (String file : playedEffects().split("\n")) {
                if (file.endsWith("/" + own)) {
                    played = true;
                    if (!voice) {
                        check(Files.isSameFile(Paths.get(file), shipped),
                                "the recording played is the shipped " + language + " one: " + file);
                    }
                }
            }
            check(played == !voice, voice ? "the host spoke: no recording as well"
                                          : "the host had no voice: its recording played");
        }
    }
}
