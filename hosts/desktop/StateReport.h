// SPDX-License-Identifier: GPL-3.0-or-later
// With --verbose, the program says when what a person sees changes, so tests that drive the
// real window wait for the line instead of for a fixed time:
//   "State: screen MainMenu"        another screen is running (its class name)
//   "State: popup Chooser"          a popup opened on the screen ("Results"; "none" when gone)
//   "State: window 800x600"         the window's drawable size changed
//   "State: presented MainMenu"     the first frame drawn and presented after any of those
//   "State: focus 3 MenuItemImage"  the focus ring moved (the count of moves, the node's class)
//   "State: buttons MainMenu 4"     how many visible buttons take a tap now, when that changes
//   "State: still MainMenu"         no action runs and the frame drew nothing: the picture rests
// Checked once per frame, after the frame (a walk over the scene: with --verbose only).
#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

class StateReport {
  public:
    // `windowPixels` is the window's drawable size now.
    void afterFrame(const engine::Size& windowPixels);

  private:
    std::string screen_;
    std::string popup_ = "none";
    engine::Size window_;
    unsigned long drawnBefore_ = 0;
    int buttons_ = -1;
    const engine::Node* focused_ = nullptr;  // compared only, never followed
    int focusMoves_ = 0;
    bool presentPending_ = false;
    bool stillSaid_ = false;
};
