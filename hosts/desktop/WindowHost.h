// The desktop window's own input on top of what every host shares: Escape quits, F11 switches
// fullscreen, F12 saves a screenshot; touches, mouse and the window's lifecycle go through
// EventInput. Whatever the window's size, the picture is shown fitted (CanvasFit).
#pragma once

#include <SDL.h>

#include <string>

#include "hosts/common/CanvasFit.h"
#include "hosts/common/EventInput.h"

class GameApp;
namespace engine {
class Renderer;
}

class WindowHost {
  public:
    explicit WindowHost(engine::Renderer* renderer);

    // false once the player asked to quit.
    bool handle(const SDL_Event& event, GameApp& app);
    bool isInBackground() const { return input_.isInBackground(); }
    CanvasFit& getFit() { return fit_; }

  private:
    void syncWindowSize(Uint32 windowId);
    void saveScreenshot();
    void toggleFullscreen();

    engine::Renderer* renderer_;
    CanvasFit fit_;
    bool presented_ = false;  // the renderer has been given the fit's area
    EventInput input_{fit_};
};
