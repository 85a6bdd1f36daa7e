// SPDX-License-Identifier: GPL-3.0-or-later
// Waits for a while.
#include "engine/actions/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    DelayTime* action = new DelayTime();
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

}  // namespace engine
