// SPDX-License-Identifier: GPL-3.0-or-later
// Keys and controller buttons to focus moves, taps and the back item.
#include "hosts/common/FocusInput.h"

#include "engine/base/Log.h"
#include "engine/input/FocusManager.h"

namespace {

// Turns SDL events into calls on the shared FocusManager and tells the host through InputResult
// whether an event was used. handle() sorts by event type; key() and button() act on presses,
// while keyUp() and buttonUp() finish what a press in scan mode left in switchKeyDown_ or
// switchButtonDown_, so the host has to pass on releases as well as presses. The stick goes
// through axis(), and added() and removed() keep controllers_, the list of open handles, in step
// with what is plugged in.
engine::FocusManager& focus() {
    return engine::FocusManager::shared();
}

}  // namespace

// controllers_ owns the open handles, and since the class cannot be copied, no second object
// closes them again.
FocusInput::~FocusInput() {
    for (SDL_GameController* controller : controllers_) SDL_GameControllerClose(controller);
}

bool FocusInput::isDpad(int button) {
    return button == SDL_CONTROLLER_BUTTON_DPAD_LEFT ||
           button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT || button == SDL_CONTROLLER_BUTTON_DPAD_UP ||
           button == SDL_CONTROLLER_BUTTON_DPAD_DOWN;
}

InputResult FocusInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
            return key(event.key);
        case SDL_KEYUP:
            return keyUp(event.key);
        case SDL_CONTROLLERBUTTONDOWN:
            return button(event.cbutton);
        case SDL_CONTROLLERBUTTONUP:
            return buttonUp(event.cbutton);
        case SDL_CONTROLLERAXISMOTION:
            axis(event.caxis);
            return InputResult::Handled;
        // `which` is a device index here but an instance id in the removal event below, so the two
        // cannot be swapped.
        case SDL_CONTROLLERDEVICEADDED:
            added(event.cdevice.which);
            return InputResult::Handled;
        case SDL_CONTROLLERDEVICEREMOVED:
            removed(event.cdevice.which);
            return InputResult::Handled;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_FINGERDOWN:
            // The focus hears of the pointer, but the answer is NotMine so that the host can still
            // treat the event as a touch.
            focus().noticePointerInput();
            return InputResult::NotMine;
        default:
            return InputResult::NotMine;
    }
}

InputResult FocusInput::key(const SDL_KeyboardEvent& e) {
    const bool repeat = e.repeat != 0;
    switch (e.keysym.sym) {
        // Repeats are not filtered for the arrows or Tab, so holding one keeps moving the focus.
        case SDLK_LEFT:
            focus().move(engine::FocusDirection::Left);
            return InputResult::Handled;
        case SDLK_RIGHT:
            focus().move(engine::FocusDirection::Right);
            return InputResult::Handled;
        case SDLK_UP:
            focus().move(engine::FocusDirection::Up);
            return InputResult::Handled;
        case SDLK_DOWN:
            focus().move(engine::FocusDirection::Down);
            return InputResult::Handled;
        case SDLK_TAB:
            if (e.keysym.mod & KMOD_SHIFT)
                focus().movePrevious();
            else
                focus().moveNext();
            return InputResult::Handled;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            if (repeat)  // a held key taps once
                return InputResult::Handled;
            // The switch acts when let go (a press and its release are one); keys at once.
            if (focus().isScanning())
                switchKeyDown_ = e.keysym.sym;
            else
                focus().activate();
            return InputResult::Handled;
        // The tests run left to right: a fresh press calls back(), and pressQuitKey() is reached
        // only if that answers LeaveApp and quitting is allowed. A repeat stops at the first test,
        // so a held key sends no second back().
        case SDLK_ESCAPE:
            // Only Escape leaves from the first screen, and only held or pressed twice: a
            // stray press does nothing there.
            if (!repeat && focus().back() == engine::FocusBack::LeaveApp && canQuit_ &&
                focus().pressQuitKey())
                return InputResult::Quit;
            return InputResult::Handled;
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            if (!repeat)
                focus().back();
            return InputResult::Handled;
        default:
            return InputResult::NotMine;
    }
}

InputResult FocusInput::keyUp(const SDL_KeyboardEvent& e) {
    switch (e.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            // Only the key whose press was kept counts. One that went down before scan mode began
            // has already tapped, so it finds no match here and does not press the switch too.
            if (switchKeyDown_ == e.keysym.sym) {
                switchKeyDown_ = 0;
                // Scan mode may have ended while the key was down; the press is then dropped, with
                // the latch already cleared.
                if (focus().isScanning())
                    focus().pressSwitch();
            }
            return InputResult::Handled;
        case SDLK_ESCAPE:
            focus().releaseQuitKey();
            return InputResult::Handled;
        default:
            return InputResult::NotMine;
    }
}

InputResult FocusInput::buttonUp(const SDL_ControllerButtonEvent& e) {
    // -1 means no button, because 0 is a real one (SDL's A).
    if (switchButtonDown_ == int(e.button)) {
        switchButtonDown_ = -1;
        if (focus().isScanning())
            focus().pressSwitch();
    }
    return InputResult::Handled;
}

InputResult FocusInput::button(const SDL_ControllerButtonEvent& e) {
    // Tested before the cases below, so B and A do not go back or tap in scan mode; the d-pad
    // passes by and still moves the focus.
    if (focus().isScanning() && !isDpad(e.button)) {
        // In scan mode every button is the switch, acting when let go.
        switchButtonDown_ = int(e.button);
        return InputResult::Handled;
    }
    switch (e.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            focus().move(engine::FocusDirection::Left);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            focus().move(engine::FocusDirection::Right);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            focus().move(engine::FocusDirection::Up);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            focus().move(engine::FocusDirection::Down);
            break;
        case SDL_CONTROLLER_BUTTON_B:
            focus().back();  // never quits: a child's thumb is on B all the time
            break;
        default:
            // A (and Start) tap.
            if (e.button == SDL_CONTROLLER_BUTTON_A || e.button == SDL_CONTROLLER_BUTTON_START)
                focus().activate();
            break;
    }
    return InputResult::Handled;
}

void FocusInput::axis(const SDL_ControllerAxisEvent& e) {
    const bool horizontal = e.axis == SDL_CONTROLLER_AXIS_LEFTX;
    if (!horizontal && e.axis != SDL_CONTROLLER_AXIS_LEFTY)
        return;
    // Each axis has its own latch, so a diagonal push makes one move per axis.
    int& latched = horizontal ? stickX_ : stickY_;
    const int value = e.value;
    if (value > -kStickBack && value < kStickBack) {
        latched = 0;
        return;
    }
    // Readings 22000, 15000, 25000 make one move: the first latches 1, the second is neither
    // pushed nor back, the third equals the latch. After 9000 clears it, 22000 moves again. A
    // swing straight from 22000 to -22000 also moves, since -1 differs from the latched 1.
    const int pushed = value >= kStickPushed ? 1 : value <= -kStickPushed ? -1 : 0;
    if (pushed == 0 || pushed == latched)
        return;
    latched = pushed;
    // SDL's y axis grows downwards.
    if (horizontal)
        focus().move(pushed > 0 ? engine::FocusDirection::Right : engine::FocusDirection::Left);
    else
        focus().move(pushed > 0 ? engine::FocusDirection::Down : engine::FocusDirection::Up);
}

void FocusInput::added(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex))
        return;
    // SDL also announces controllers that were there at start: open each one once.
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* open : controllers_) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open)) == instance)
            return;
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    // A failed open leaves the list as it was, and the game goes on without that controller.
    if (!controller) {
        engine::log("Game controller %d could not be opened: %s", deviceIndex, SDL_GetError());
        return;
    }
    controllers_.push_back(controller);
    engine::log("Game controller connected: %s", SDL_GameControllerName(controller));
}

void FocusInput::removed(SDL_JoystickID instance) {
    for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == instance) {
            // Closing needs the handle, so it comes before erase(), which invalidates `it`; the
            // return then leaves the loop before `it` is stepped. An instance that was never
            // opened matches nothing.
            SDL_GameControllerClose(*it);
            controllers_.erase(it);
            engine::log("Game controller disconnected");
            return;
        }
    }
}
