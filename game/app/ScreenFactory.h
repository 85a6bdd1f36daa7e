// The factory convention every screen and the popup follow: construct (members start empty),
// run init(), hand the object to the auto-release pool; when init() fails, free it and return
// null so the caller keeps the screen it has.
#pragma once

template <class T>
T* createScreen() {
    T* screen = new T();
    if (screen->init()) {
        screen->autorelease();
        return screen;
    }
    screen->release();
    return nullptr;
}
