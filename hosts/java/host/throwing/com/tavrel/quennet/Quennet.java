// SPDX-License-Identifier: GPL-3.0-or-later
// Host variant whose methods throw after recording the call, as a host with a broken ad SDK
// would: the game must clear the exception and go on.
package com.tavrel.quennet;

public class Quennet {
    public static int showInterStitialCalls;
    public static int sharefacebookCalls;
    public static int SharetwitterCalls;

    public static void showInterStitial() {
        showInterStitialCalls++;
        throw new IllegalStateException("interstitial not ready");
    }

    public static void sharefacebook() {
        sharefacebookCalls++;
        throw new IllegalStateException("no share sheet");
    }

    public static void Sharetwitter() {
        SharetwitterCalls++;
        throw new IllegalStateException("no share sheet");
    }
}
