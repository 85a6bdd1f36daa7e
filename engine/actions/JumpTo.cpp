// SPDX-License-Identifier: GPL-3.0-or-later
// Moves a node to a position in parabolic hops.
#include "engine/actions/JumpTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    JumpTo* action = new JumpTo();
    action->initWithDuration(duration);
    action->end_ = position;
    action->height_ = height;
    action->jumps_ = jumps > 0 ? jumps : 0;
    action->autorelease();
    return action;
}

void JumpTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    if (target)
        start_ = target->getPosition();
}

void JumpTo::update(float t) {
    if (!target_)
        return;
    if (t >= 1) {
        target_->setPosition(end_);
        return;
    }
    // Each hop is a parabola over its share of the time: 0 at both ends, `height` in the middle.
    const float hop = std::fmod(t * float(jumps_), 1.0f);
    const float lift = height_ * 4 * hop * (1 - hop);
    const Vec2 along = start_ + (end_ - start_) * t;
    target_->setPosition(along.x, along.y + lift);
}

}  // namespace engine
