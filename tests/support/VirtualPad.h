// SPDX-License-Identifier: GPL-3.0-or-later
// A game controller made by SDL itself (its virtual joystick API): no device needed. Presses
// and stick moves become SDL's own controller events, handed to `sink` by pump().
#pragma once

#include <SDL.h>

#include <functional>

namespace qtest {

class VirtualPad {
  public:
    using Sink = std::function<void(const SDL_Event&)>;

    // Starts SDL's controller subsystem; plugIn() attaches the pad.
    explicit VirtualPad(Sink sink);
    ~VirtualPad();  // pulls the pad out and stops the subsystem
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool plugIn();  // false (SDL says why in SDL_GetError) when it cannot be made
    void pullOut();
    void press(SDL_GameControllerButton button);  // down, events, up, events
    void stick(SDL_GameControllerAxis axis, Sint16 value);
    // Events SDL made from the pad's state since the last call, into the sink.
    void pump();

  private:
    Sink sink_;
    bool started_ = false;
    int device_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

}  // namespace qtest
