// SPDX-License-Identifier: GPL-3.0-or-later
// Keys and game controllers into the engine's focus, for every SDL host: arrows, the d-pad and
// the left stick move it, Tab / Shift+Tab walk it in reading order, Enter, Space or A tap the
// focused target, Escape, Backspace or B tap the screen's back item. On the first screen
// Escape quits only when held for two seconds or pressed twice within them. In scan mode (one
// switch) Space, Enter and every controller button but the d-pad are the switch, which acts
// when it is let go (never by key repeat). A touch or a mouse click hides the ring again.
// Controllers are opened as they are plugged in and closed as they go.
#pragma once

#include <SDL.h>

#include <vector>

#include "hosts/common/EventInput.h"

class FocusInput {
  public:
    // The stick counts as pushed past this much of its travel, and as back once under the
    // lower figure, so a stick held over makes one move.
    static constexpr int kStickPushed = 20000;
    static constexpr int kStickBack = 10000;

    FocusInput() = default;
    ~FocusInput();
    FocusInput(const FocusInput&) = delete;
    FocusInput& operator=(const FocusInput&) = delete;

    // Handled: a focus key or button (or a controller plugged in or out). Quit: the back key
    // on the first screen. NotMine: anything else, touches and clicks included (which still
    // hide the ring).
    InputResult handle(const SDL_Event& event);
    int getControllerCount() const { return int(controllers_.size()); }
    // A page cannot quit: there Escape on the first screen does nothing at all.
    void setCanQuit(bool canQuit) { canQuit_ = canQuit; }

  private:
    static bool isDpad(int button);
    InputResult key(const SDL_KeyboardEvent& e);
    InputResult keyUp(const SDL_KeyboardEvent& e);
    InputResult button(const SDL_ControllerButtonEvent& e);
    InputResult buttonUp(const SDL_ControllerButtonEvent& e);
    void axis(const SDL_ControllerAxisEvent& e);
    void added(int deviceIndex);
    void removed(SDL_JoystickID instance);

    std::vector<SDL_GameController*> controllers_;
    int stickX_ = 0;  // -1, 0, 1: the stick's latched direction on each axis
    int stickY_ = 0;
    SDL_Keycode switchKeyDown_ = 0;  // the switch key pressed and not yet let go
    int switchButtonDown_ = -1;      // the same for a controller button
    bool canQuit_ = true;
};
