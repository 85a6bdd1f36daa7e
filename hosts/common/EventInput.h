// SPDX-License-Identifier: GPL-3.0-or-later
// What every SDL host shares on the way in: the mouse and fingers become the game's touches
// (through the canvas fit, into engine::View), and the window's hiding and showing become the
// game's background and foreground. Keys and anything else are left to the host. A touch that
// begins on the bars beside the picture is nobody's: the game never hears of it.
#pragma once

#include <SDL.h>

#include <set>

#include "hosts/common/CanvasFit.h"
#include "hosts/common/FingerIds.h"

class GameApp;

enum class InputResult { Handled, Quit, NotMine };

class EventInput {
  public:
    static constexpr int kMouseTouchId = 0;
    static constexpr int kFirstFingerId = 1;  // fingers after the mouse's id

    explicit EventInput(CanvasFit& fit) : fit_(fit) {}

    InputResult handle(const SDL_Event& event, GameApp& app);

    bool isInBackground() const { return state_ == AppState::Background; }
    // Fingers down are cancelled first, so no touch is left half-done behind the pause.
    void enterBackground(GameApp& app);
    void enterForeground(GameApp& app);

  private:
    enum class AppState { Foreground, Background };
    enum class Phase { Begin, Move, End };

    void send(Phase phase, int id, float windowX, float windowY);
    void finger(const SDL_TouchFingerEvent& e);
    void onWindowEvent(const SDL_WindowEvent& e, GameApp& app);

    CanvasFit& fit_;
    FingerIds fingers_{kFirstFingerId};
    std::set<int> onBars_;  // touches that began beside the picture: not the game's
    AppState state_ = AppState::Foreground;
};
