// SPDX-License-Identifier: GPL-3.0-or-later
// Scales a node from its current scale to a target scale.
#include "engine/actions/ScaleTo.h"

#include "engine/scene/Node.h"

namespace engine {

// Interpolates each axis on its own between the scale read when the action starts and the stored
// end scale; the one-value create goes through the two-value one.
ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    ScaleTo* action = new ScaleTo();
    action->initWithDuration(duration);
    action->endX_ = scaleX;
    action->endY_ = scaleY;
    action->autorelease();
    return action;
}

void ScaleTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    if (target) {
        startX_ = target->getScaleX();
        startY_ = target->getScaleY();
    }
}

void ScaleTo::update(float t) {
    if (!target_)
        return;
    // Writes the end values themselves, so float rounding cannot leave the node slightly off.
    if (t >= 1) {
        target_->setScaleX(endX_);
        target_->setScaleY(endY_);
        return;
    }
    // From 1 to 3, t = 0.25 gives 1 + 2 * 0.25 = 1.5.
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

}  // namespace engine
