// SPDX-License-Identifier: GPL-3.0-or-later
// The virtual controller of the input tests.
#include "tests/support/VirtualPad.h"

namespace qtest {

// Turns scripted pad state into SDL controller events: the setters change the virtual joystick,
// then pump() has SDL notice the change and passes what it queued to the sink. plugIn() must
// succeed before press() or stick(), which need the joystick_ it opens.
VirtualPad::VirtualPad(Sink sink) : sink_(std::move(sink)) {
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

// pullOut() still pumps here, so whatever the sink refers to must outlive the pad.
VirtualPad::~VirtualPad() {
    pullOut();
    if (started_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool VirtualPad::plugIn() {
    if (!started_ || device_ >= 0)
        return false;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "quennet test pad";
    device_ = SDL_JoystickAttachVirtualEx(&desc);
    if (device_ < 0)
        return false;
    joystick_ = SDL_JoystickOpen(device_);
    pump();
    return joystick_ != nullptr;
}

void VirtualPad::pullOut() {
    if (joystick_)
        SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    if (device_ >= 0)
        SDL_JoystickDetachVirtual(device_);
    device_ = -1;
    pump();
}

void VirtualPad::press(SDL_GameControllerButton button) {
    SDL_JoystickSetVirtualButton(joystick_, button, 1);
    // Pumped between down and up: SDL compares states only on update and would otherwise see no
    // press.
    pump();
    SDL_JoystickSetVirtualButton(joystick_, button, 0);
    pump();
}

void VirtualPad::stick(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick_, axis, value);
    pump();
}

void VirtualPad::pump() {
    if (!started_)
        return;
    SDL_JoystickUpdate();
    SDL_GameControllerUpdate();
    // Drains the whole queue, so events from other sources reach the sink too.
    SDL_Event e;
    while (SDL_PollEvent(&e)) sink_(e);
}

}  // namespace qtest
