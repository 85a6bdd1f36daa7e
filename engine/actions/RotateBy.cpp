// SPDX-License-Identifier: GPL-3.0-or-later
// Rotates a node by an angle from where it stands.
#include "engine/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    RotateBy* action = new RotateBy();
    action->initWithDuration(duration);
    action->delta_ = deltaDegrees;
    action->autorelease();
    return action;
}

void RotateBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    if (target)
        start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_)
        target_->setRotation(start_ + delta_ * t);
}

}  // namespace engine
