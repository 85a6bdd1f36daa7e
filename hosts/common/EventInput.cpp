// SPDX-License-Identifier: GPL-3.0-or-later
// SDL events into the game's touches and lifecycle.
#include "hosts/common/EventInput.h"

#include "engine/director/View.h"
#include "game/app/GameApp.h"

// Turns SDL mouse, finger and window events into single touches for the shared View and into
// background and foreground calls on the app. Mouse and finger input meet in send, which maps
// window points through the fit and drops touches that began on a bar. The ids in onBars_ carry
// that decision from a touch's begin to its end. Going to the background cancels the touches and
// empties both touch records before the app is told.
InputResult EventInput::handle(const SDL_Event& event, GameApp& app) {
    switch (event.type) {
        case SDL_QUIT:
            return InputResult::Quit;
        case SDL_WINDOWEVENT:
            onWindowEvent(event.window, app);
            return InputResult::Handled;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // A finger also arrives as a synthesized mouse event: it is taken once, as a finger.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                send(event.type == SDL_MOUSEBUTTONDOWN ? Phase::Begin : Phase::End, kMouseTouchId,
                     float(event.button.x), float(event.button.y));
            return InputResult::Handled;
        case SDL_MOUSEMOTION:
            // Motion with the left button up is only hovering and makes no touch, though it still
            // counts as handled.
            if (event.motion.which != SDL_TOUCH_MOUSEID && (event.motion.state & SDL_BUTTON_LMASK))
                send(Phase::Move, kMouseTouchId, float(event.motion.x), float(event.motion.y));
            return InputResult::Handled;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            finger(event.tfinger);
            return InputResult::Handled;
        default:
            return InputResult::NotMine;
    }
}

void EventInput::send(Phase phase, int id, float windowX, float windowY) {
    float x = 0, y = 0;
    const bool onPicture = fit_.toLogical(windowX, windowY, x, y);
    // A touch begun inside and moved onto a bar goes on, held at the picture's edge.
    if (phase == Phase::Begin) {
        // toLogical clamps, so without this test a press on a bar would land on the picture's
        // edge. With a 1024x768 picture in a 1280x768 window the bars are 128 wide: x = 100 maps
        // to -28, is clamped to 0 and reported as outside.
        if (!onPicture) {
            onBars_.insert(id);
            return;
        }
        // Clears a mark left over when an earlier touch with this id never got its end; otherwise
        // this touch's moves and end would be swallowed.
        onBars_.erase(id);
    } else if (onBars_.count(id)) {
        if (phase == Phase::End)
            onBars_.erase(id);
        return;
    }
    const int ids[1] = {id};
    const float xs[1] = {x};
    const float ys[1] = {y};
    engine::View& view = engine::View::shared();
    switch (phase) {
        case Phase::Begin:
            view.handleTouchesBegin(1, ids, xs, ys);
            break;
        case Phase::Move:
            view.handleTouchesMove(1, ids, xs, ys);
            break;
        case Phase::End:
            view.handleTouchesEnd(1, ids, xs, ys);
            break;
    }
}

void EventInput::finger(const SDL_TouchFingerEvent& e) {
    // Finger positions are fractions of the window.
    const engine::Size points = fit_.getWindowPoints();
    const int id = fingers_.idFor(e.fingerId);
    const Phase phase = e.type == SDL_FINGERDOWN ? Phase::Begin
                        : e.type == SDL_FINGERUP ? Phase::End
                                                 : Phase::Move;
    // Scaled to points because send expects the same units as the mouse: 0.25 of a 1280-point
    // width is 320.
    send(phase, id, e.x * points.width, e.y * points.height);
    if (phase == Phase::End)
        fingers_.release(e.fingerId);
}

void EventInput::onWindowEvent(const SDL_WindowEvent& e, GameApp& app) {
    const bool hidden = e.event == SDL_WINDOWEVENT_MINIMIZED || e.event == SDL_WINDOWEVENT_HIDDEN;
    const bool shown = e.event == SDL_WINDOWEVENT_RESTORED || e.event == SDL_WINDOWEVENT_SHOWN;
    if (hidden)
        enterBackground(app);
    else if (shown)
        enterForeground(app);
}

void EventInput::enterBackground(GameApp& app) {
    // Minimized and hidden can both arrive for one change; the app hears only the first.
    if (state_ == AppState::Background)
        return;
    state_ = AppState::Background;
    engine::View::shared().cancelAllTouches();
    fingers_.clear();
    onBars_.clear();
    app.applicationDidEnterBackground();
}

void EventInput::enterForeground(GameApp& app) {
    if (state_ == AppState::Foreground)
        return;
    state_ = AppState::Foreground;
    app.applicationWillEnterForeground();
}
