// SPDX-License-Identifier: GPL-3.0-or-later
// The window's disappearance, through SDL's events and, on X11, the server itself.
#include "hosts/desktop/WindowWatch.h"

#include <SDL_syswm.h>

#include <cstdlib>
#include <utility>

#ifdef QUENNET_WATCH_X11
#include <X11/Xlib.h>
#endif

#include "engine/base/Log.h"

namespace {

bool gLost = false;
std::function<void()>* gAtDisplayLoss = nullptr;

#ifdef QUENNET_WATCH_X11
Display* gDisplay = nullptr;
Window gWindow = 0;
XErrorHandler gPreviousError = nullptr;

// An error about our own window (or any window or drawable once it is gone) means it went
// away; anything else is left to the handler before ours.
int onXError(Display* display, XErrorEvent* error) {
    const bool ours = error->resourceid == gWindow;
    if (ours || error->error_code == BadWindow || error->error_code == BadDrawable) {
        if (!gLost)
            engine::log("The window went away (X error %d)", int(error->error_code));
        gLost = true;
        return 0;
    }
    return gPreviousError ? gPreviousError(display, error) : 0;
}

int onXIOError(Display*) {
    // Xlib ends the process when this returns: store what is pending first.
    engine::log("The display went away");
    if (gAtDisplayLoss && *gAtDisplayLoss)
        (*gAtDisplayLoss)();
    std::_Exit(0);
}
#endif

}  // namespace

void WindowWatch::start(Uint32 windowId, std::function<void()> atDisplayLoss) {
    stop();
#ifdef QUENNET_WATCH_X11
    // Installed once: a second start must not make the handler its own "previous".
    static bool handlersInstalled = false;
#endif
    windowId_ = windowId;
    started_ = true;
    gLost = false;
    gAtDisplayLoss = new std::function<void()>(std::move(atDisplayLoss));
#ifdef QUENNET_WATCH_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        gDisplay = info.info.x11.display;
        gWindow = info.info.x11.window;
        if (!handlersInstalled) {
            gPreviousError = XSetErrorHandler(onXError);
            XSetIOErrorHandler(onXIOError);
            handlersInstalled = true;
        }
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }
#endif
}

void WindowWatch::stop() {
    if (!started_)
        return;
#ifdef QUENNET_WATCH_X11
    // The error handlers stay to the end: SDL's own quit still talks to a window that may be
    // gone, and Xlib's default answer to that is to end the process with status 1.
    if (gDisplay)
        SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    gDisplay = nullptr;
#endif
    delete gAtDisplayLoss;
    gAtDisplayLoss = nullptr;
    started_ = false;
}

void WindowWatch::handle(const SDL_Event& event) {
    if (!started_)
        return;
    if (event.type == SDL_WINDOWEVENT && event.window.windowID == windowId_ &&
        event.window.event == SDL_WINDOWEVENT_CLOSE)
        gLost = true;  // closed by the window manager: the same orderly end
#ifdef QUENNET_WATCH_X11
    if (event.type == SDL_SYSWMEVENT && event.syswm.msg &&
        event.syswm.msg->subsystem == SDL_SYSWM_X11) {
        const XEvent& x = event.syswm.msg->msg.x11.event;
        if (x.type == DestroyNotify && x.xdestroywindow.window == gWindow) {
            if (!gLost)
                engine::log("The window was destroyed from outside");
            gLost = true;
        }
    }
#endif
}

bool WindowWatch::isLost(double now) {
    if (!started_ || gLost)
        return gLost;
#ifdef QUENNET_WATCH_X11
    if (gDisplay && now - lastCheck_ >= kCheckInterval) {
        lastCheck_ = now;
        XWindowAttributes attributes;
        // A gone window answers with BadWindow, which onXError turns into gLost.
        if (!XGetWindowAttributes(gDisplay, gWindow, &attributes))
            gLost = true;
    }
#else
    (void)now;
#endif
    return gLost;
}
