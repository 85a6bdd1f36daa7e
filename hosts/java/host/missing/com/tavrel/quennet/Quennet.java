// SPDX-License-Identifier: GPL-3.0-or-later
// Host variant without showInterStitial (an older host): the game's lookup fails and the call
// is skipped.
package com.tavrel.quennet;

public class Quennet {
    public static int showInterStitialCalls;
    public static int sharefacebookCalls;
    public static int SharetwitterCalls;

    public static void sharefacebook() {
        sharefacebookCalls++;
    }

    public static void Sharetwitter() {
        SharetwitterCalls++;
    }
}
