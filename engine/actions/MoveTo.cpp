// SPDX-License-Identifier: GPL-3.0-or-later
// Moves a node in a straight line to a position.
#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    MoveTo* action = new MoveTo();
    action->initWithDuration(duration);
    action->end_ = position;
    action->autorelease();
    return action;
}

void MoveTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    if (target)
        start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (!target_)
        return;
    // The last step sets the end exactly, free of rounding in start + delta * 1.
    target_->setPosition(t >= 1 ? end_ : start_ + (end_ - start_) * t);
}

}  // namespace engine
