// SPDX-License-Identifier: GPL-3.0-or-later
// Changes a node's opacity over time.
#include "engine/actions/FadeTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

// Fades from the opacity found at the start to a fixed end; FadeIn and FadeOut call
// startWithTarget and then overwrite start_.
FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    FadeTo* action = new FadeTo();
    action->initWithDuration(duration);
    action->end_ = opacity;
    action->autorelease();
    return action;
}

void FadeTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    if (target)
        start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_)
        return;
    // Float keeps downward fades signed: 255 to 0 at t = 0.5 gives 127.5, which lround makes 128.
    const float value = float(start_) + (float(end_) - float(start_)) * t;
    target_->setOpacity(uint8_t(std::lround(value)));
}

}  // namespace engine
