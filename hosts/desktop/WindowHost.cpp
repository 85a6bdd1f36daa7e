// SPDX-License-Identifier: GPL-3.0-or-later
// Desktop keys and the shared input.
#include "hosts/desktop/WindowHost.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/input/FocusManager.h"
#include "engine/render/Renderer.h"
#include "engine/storage/FileUtils.h"
#include "hosts/desktop/GrownUpGate.h"
#include "hosts/desktop/PicturesFolder.h"

WindowHost::WindowHost(engine::Renderer* renderer, GrownUpGate* gate)
    : renderer_(renderer), gate_(gate) {
    // The screens are laid out for the frame's size; the window shows it fitted.
    const engine::Size out = renderer_->getOutputSize();
    fit_.setLogicalSize(out);
    fit_.setWindowSize(out, out);
    syncWindowSize(renderer_->getWindowId());
}

bool WindowHost::handle(const SDL_Event& event, GameApp& app) {
    if (routeToGate(event))  // an open grown-up gate takes Escape and clicks first
        return true;
    const bool running = handleUngated(event, app);
    noticeGate();  // a tap may have opened it just now
    return running;
}

// The scan goes on behind an open gate; a lap of it counts from the moment the gate opened.
void WindowHost::noticeGate() {
    const bool open = gate_ && gate_->isOpen();
    if (open && !gateWasOpen_) {
        engine::View::shared().cancelAllTouches();  // fingers still down on the game
        gateOpenedAtStep_ = engine::FocusManager::shared().getScanStepCount();
    }
    gateWasOpen_ = open;
}

// The switch closes the gate once the scan has gone a whole lap since it opened: a child who
// reached it by touch is never left in front of it, and no quick press closes it under a
// grown-up's hands.
void WindowHost::switchAtGate() {
    const engine::FocusManager& focus = engine::FocusManager::shared();
    if (!focus.isScanning())
        return;
    const unsigned long lap = (unsigned long)std::max(1, focus.getScanLapLength());
    if (focus.getScanStepCount() - gateOpenedAtStep_ >= lap)
        gate_->cancel();
}

bool WindowHost::handleUngated(const SDL_Event& event, GameApp& app) {
    if (event.type == SDL_KEYDOWN &&
        (event.key.keysym.sym == SDLK_F12 || event.key.keysym.sym == SDLK_F11)) {
        if (event.key.keysym.sym == SDLK_F12 && !event.key.repeat)
            saveScreenshot();
        if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat)
            toggleFullscreen();
        return true;
    }
    switch (keys_.handle(event)) {
        case InputResult::Quit:
            return false;
        case InputResult::Handled:
            return true;
        case InputResult::NotMine:
            break;
    }
    switch (event.type) {
        case SDL_WINDOWEVENT:
            syncWindowSize(event.window.windowID);
            // Uncovered again: what was shown may be gone, though nothing in the game changed.
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
                engine::Director::getInstance()->markFrameDirty();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            syncWindowSize(event.button.windowID);
            break;
        case SDL_MOUSEMOTION:
            syncWindowSize(event.motion.windowID);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            syncWindowSize(event.tfinger.windowID);
            break;
        default:
            break;
    }
    return input_.handle(event, app) != InputResult::Quit;
}

// The gate over the game: every touch and Escape while it is open. Window events still reach
// the game's lifecycle; F11 and F12 still work.
bool WindowHost::routeToGate(const SDL_Event& event) {
    noticeGate();
    if (!gateWasOpen_)
        return false;
    constexpr int64_t kMouse = -1;
    switch (event.type) {
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_F11 || event.key.keysym.sym == SDLK_F12)
                return false;
            if (event.key.keysym.sym == SDLK_ESCAPE)
                gate_->cancel();
            return true;
        case SDL_KEYUP:
            if (event.key.keysym.sym == SDLK_SPACE || event.key.keysym.sym == SDLK_RETURN ||
                event.key.keysym.sym == SDLK_KP_ENTER)
                switchAtGate();
            return true;
        case SDL_CONTROLLERBUTTONUP:
            switchAtGate();
            return true;
        case SDL_TEXTINPUT:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_JOYAXISMOTION:
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
        case SDL_JOYHATMOTION:
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
            // A controller's back button closes the gate like Escape; none can pass it.
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_B ||
                event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK)
                gate_->cancel();
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            syncWindowSize(event.button.windowID);
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return true;
            if (event.type == SDL_MOUSEBUTTONDOWN)
                gate_->touchBegan(kMouse, toGame(float(event.button.x), float(event.button.y)));
            else
                gate_->touchEnded(kMouse, toGame(float(event.button.x), float(event.button.y)));
            return true;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID && (event.motion.state & SDL_BUTTON_LMASK))
                gate_->touchMoved(kMouse, toGame(float(event.motion.x), float(event.motion.y)));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            syncWindowSize(event.tfinger.windowID);
            const engine::Size points = fit_.getWindowPoints();
            const engine::Vec2 at =
                toGame(event.tfinger.x * points.width, event.tfinger.y * points.height);
            const auto id = int64_t(event.tfinger.fingerId);
            if (event.type == SDL_FINGERDOWN)
                gate_->touchBegan(id, at);
            else if (event.type == SDL_FINGERUP)
                gate_->touchEnded(id, at);
            else
                gate_->touchMoved(id, at);
            return true;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                event.window.event == SDL_WINDOWEVENT_HIDDEN ||
                event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                gate_->touchesCancelled();
            return false;
        default:
            return false;
    }
}

engine::Vec2 WindowHost::toGame(float windowX, float windowY) const {
    float x = 0, y = 0;
    fit_.toLogical(windowX, windowY, x, y);
    return engine::Director::getInstance()->convertToGL(engine::Vec2(x, y));
}

// Window points (input) and pixels (drawing) differ on high-density displays; a new size
// moves the picture, so the frame is shown again through the new fit.
void WindowHost::syncWindowSize(Uint32 windowId) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window)
        return;
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowSizeInPixels(window, &pw, &ph);
    if (w <= 0 || h <= 0 || pw <= 0 || ph <= 0)
        return;
    const engine::Size points{float(w), float(h)}, pixels{float(pw), float(ph)};
    if (points == fit_.getWindowPoints() && pixels == fit_.getWindowPixels() && presented_)
        return;
    fit_.setWindowSize(points, pixels);
    renderer_->setPresentArea(fit_.getViewport());
    presented_ = true;
    engine::Director::getInstance()->markFrameDirty();  // the picture moved: show it again
}

// The window's own fullscreen (the display's size, no mode change); the picture is fitted
// into it as into any other size.
void WindowHost::toggleFullscreen() {
    SDL_Window* window = SDL_GetWindowFromID(renderer_->getWindowId());
    if (!window)
        return;
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        engine::log("Fullscreen could not be switched: %s", SDL_GetError());
    syncWindowSize(renderer_->getWindowId());
}

void WindowHost::saveScreenshot() {
    const std::string folder = PicturesFolder::find();
    if (folder.empty()) {
        engine::log("Screenshot could not be written: no pictures or home folder");
        return;
    }
    const std::string path = PicturesFolder::newScreenshotPath(folder);
    // A failed or short write removes what it wrote and is reported as what it is.
    if (renderer_->saveFramePng(path))
        engine::log("Screenshot saved to %s", path.c_str());
    else if (!engine::FileUtils::isReplaceable(path))
        engine::log("Screenshot not written: %s is not a regular file", path.c_str());
    else
        engine::log("Screenshot could not be written to %s", path.c_str());
}
