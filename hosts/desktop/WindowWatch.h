// SPDX-License-Identifier: GPL-3.0-or-later
// Notices a window that went away from outside: destroyed by another client (a window
// manager's "kill", `xdotool windowclose`), or the display itself gone. Without this an X
// error ends the process on the spot (nothing stored), or, when nothing happens to be drawn,
// the game goes on for ever with no window at all.
//
// On X11 the window's errors are taken instead of ending the process, its DestroyNotify is
// read, and isLost() asks the server every half second; a lost display connection runs the
// exit hook (pending stars stored) before the process ends. Elsewhere it only follows SDL's
// own events.
#pragma once

#include <SDL.h>

#include <functional>

class WindowWatch {
  public:
    static constexpr double kCheckInterval = 0.5;  // seconds between asks

    // Starts watching the renderer's window; `atDisplayLoss` runs if the display connection
    // breaks (the process then ends: Xlib allows nothing else).
    void start(Uint32 windowId, std::function<void()> atDisplayLoss);
    void stop();
    // Looks at one event (the window's destruction arrives as one).
    void handle(const SDL_Event& event);
    // True once the window is known gone; `now` in seconds paces the server's ask.
    bool isLost(double now);

  private:
    Uint32 windowId_ = 0;
    double lastCheck_ = 0;
    bool started_ = false;
};
