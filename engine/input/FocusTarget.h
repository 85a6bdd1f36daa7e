// SPDX-License-Identifier: GPL-3.0-or-later
// One thing the keyboard, a controller or a switch can reach on the running screen: a node
// that a tap at the right spot would act on, or a node that is only read out (focus only).
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

class FocusProvider;

enum class FocusAction {
    Tap,        // activating taps it
    FocusOnly,  // it can hold the focus (and be read out), but activating does nothing
};

enum class FocusDirection { Left, Right, Up, Down };

struct FocusTarget {
    Ptr<Node> node;
    FocusAction action = FocusAction::Tap;
    // May lie outside the window: its provider scrolls it into view when it takes the focus.
    bool scrollable = false;
    FocusProvider* provider = nullptr;  // the screen that offered it (lives in the tree)
    // Collection order, which is the order in which the screen's handlers test a tap: where two
    // targets overlap, the lower rank takes the tap.
    int hitRank = 0;
    Rect bounds;  // world box when collected
};

}  // namespace engine
