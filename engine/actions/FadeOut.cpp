// SPDX-License-Identifier: GPL-3.0-or-later
// Fades a node out from full opacity to transparent.
#include "engine/actions/FadeOut.h"

namespace engine {

FadeOut* FadeOut::create(float duration) {
    FadeOut* action = new FadeOut();
    action->initWithDuration(duration);
    action->end_ = 0;
    action->autorelease();
    return action;
}

void FadeOut::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    start_ = 255;
}

}  // namespace engine
