// SPDX-License-Identifier: GPL-3.0-or-later
// Rotates a node to an angle, turning the short way round.
#include "engine/actions/RotateTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
    RotateTo* action = new RotateTo();
    action->initWithDuration(duration);
    action->end_ = degrees;
    action->autorelease();
    return action;
}

void RotateTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    if (!target)
        return;
    start_ = target->getRotation();
    delta_ = std::fmod(end_ - start_, 360.0f);
    if (delta_ > 180)
        delta_ -= 360;
    else if (delta_ < -180)
        delta_ += 360;
}

void RotateTo::update(float t) {
    if (!target_)
        return;
    // The end is the angle asked for (not start + delta, which may differ by whole turns).
    target_->setRotation(t >= 1 ? end_ : start_ + delta_ * t);
}

}  // namespace engine
