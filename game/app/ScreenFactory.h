// SPDX-License-Identifier: GPL-3.0-or-later
// The factory convention every screen and the popup follow: construct (members start empty),
// run init(), hand the object to the auto-release pool; when init() fails, free it and return
// null so the caller keeps the screen it has.
#pragma once

// How many of the next creations fail as a failed init() would (tests: an opener must cope
// with a screen or popup that cannot be built). 0 in the game.
inline int failingScreenCreations = 0;

template <class T>
T* createScreen() {
    if (failingScreenCreations > 0) {
        --failingScreenCreations;
        return nullptr;
    }
    T* screen = new T();
    if (screen->init()) {
        screen->autorelease();
        return screen;
    }
    screen->release();
    return nullptr;
}
