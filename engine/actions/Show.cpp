// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the target visible.
#include "engine/actions/Show.h"

#include "engine/scene/Node.h"

namespace engine {

Show* Show::create() {
    Show* action = new Show();
    action->autorelease();
    return action;
}

void Show::update(float) {
    if (target_)
        target_->setVisible(true);
}

}  // namespace engine
