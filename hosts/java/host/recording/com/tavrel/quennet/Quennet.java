// SPDX-License-Identifier: GPL-3.0-or-later
// Stand-in for the host activity: the static methods the game calls. This one records each
// call; a real activity would show an interstitial, open a share sheet or speak.
package com.tavrel.quennet;

public class Quennet {
    public static int showInterStitialCalls;
    public static int sharefacebookCalls;
    public static int SharetwitterCalls;
    public static String lastSpokenText;
    public static String lastSpokenLanguage;
    public static boolean hasVoice = true;

    public static void showInterStitial() {
        showInterStitialCalls++;
    }

    public static void sharefacebook() {
        sharefacebookCalls++;
    }

    public static void Sharetwitter() {
        SharetwitterCalls++;
    }

    // An object's name in the game's language (a BCP 47 tag, "es-ES"). A phone speaks it with
    // its own voice (android.speech.tts.TextToSpeech, setLanguage(Locale.forLanguageTag(...)))
    // and returns true; false when it has no voice for the language: the game then plays its
    // own recording.
    public static boolean speak(String text, String language) {
        lastSpokenText = text;
        lastSpokenLanguage = language;
        return hasVoice;
    }
}
