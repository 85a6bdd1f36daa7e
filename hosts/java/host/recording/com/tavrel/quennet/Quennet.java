// Stand-in for the host activity: the three static methods the game calls. This one records
// each call; a real activity would show an interstitial or open a share sheet.
package com.tavrel.quennet;

public class Quennet {
    public static int showInterStitialCalls;
    public static int sharefacebookCalls;
    public static int SharetwitterCalls;

    public static void showInterStitial() {
        showInterStitialCalls++;
    }

    public static void sharefacebook() {
        sharefacebookCalls++;
    }

    public static void Sharetwitter() {
        SharetwitterCalls++;
    }
}
