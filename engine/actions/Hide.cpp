// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the target invisible.
#include "engine/actions/Hide.h"

#include "engine/scene/Node.h"

namespace engine {

Hide* Hide::create() {
    Hide* action = new Hide();
    action->autorelease();
    return action;
}

void Hide::update(float) {
    if (target_)
        target_->setVisible(false);
}

}  // namespace engine
