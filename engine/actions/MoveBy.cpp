// SPDX-License-Identifier: GPL-3.0-or-later
// Moves a node by an offset from where it is when the action starts.
#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& offset) {
    MoveBy* action = new MoveBy();
    action->initWithDuration(duration);
    action->offset_ = offset;
    action->autorelease();
    return action;
}

void MoveBy::startWithTarget(Node* target) {
    MoveTo::startWithTarget(target);
    end_ = start_ + offset_;
}

}  // namespace engine
