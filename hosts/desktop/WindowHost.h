// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop window's own input on top of what every host shares: F11 switches fullscreen,
// F12 saves a screenshot; keys and controllers go to the focus (FocusInput: Escape quits from
// the title screen); touches, mouse and the window's lifecycle go through EventInput.
// Whatever the window's size, the picture is shown fitted (CanvasFit).
#pragma once

#include <SDL.h>

#include <string>

#include "hosts/common/CanvasFit.h"
#include "hosts/common/EventInput.h"
#include "hosts/common/FocusInput.h"

class GameApp;
class GrownUpGate;
namespace engine {
class Renderer;
}

class WindowHost {
  public:
    // While `gate` (may be null) is open it gets every touch and key; the game gets none.
    // Escape, B or Back close it, and so does the switch once the scan went a lap.
    WindowHost(engine::Renderer* renderer, GrownUpGate* gate);

    // false once the player asked to quit.
    bool handle(const SDL_Event& event, GameApp& app);
    bool isInBackground() const { return input_.isInBackground(); }
    CanvasFit& getFit() { return fit_; }

  private:
    void syncWindowSize(Uint32 windowId);
    // true when the open gate took the event.
    bool routeToGate(const SDL_Event& event);
    bool handleUngated(const SDL_Event& event, GameApp& app);
    void noticeGate();
    void switchAtGate();
    engine::Vec2 toGame(float windowX, float windowY) const;  // window points to y-up
    void saveScreenshot();
    void toggleFullscreen();

    engine::Renderer* renderer_;
    GrownUpGate* gate_;
    bool gateWasOpen_ = false;
    unsigned long gateOpenedAtStep_ = 0;  // the scan's step count when the gate opened
    CanvasFit fit_;
    bool presented_ = false;  // the renderer has been given the fit's area
    EventInput input_{fit_};
    FocusInput keys_;
};
