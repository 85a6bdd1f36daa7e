// SPDX-License-Identifier: GPL-3.0-or-later
// Removes the target from its parent with clean-up; the action manager keeps the node alive
// until the step returns.
#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create() {
    RemoveSelf* action = new RemoveSelf();
    action->autorelease();
    return action;
}

void RemoveSelf::update(float) {
    if (target_)
        target_->removeFromParentAndCleanup(true);
}

}  // namespace engine
