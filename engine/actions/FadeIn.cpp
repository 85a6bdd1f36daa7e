// SPDX-License-Identifier: GPL-3.0-or-later
// Fades a node in from transparent to full opacity.
#include "engine/actions/FadeIn.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
    FadeIn* action = new FadeIn();
    action->initWithDuration(duration);
    action->end_ = 255;
    action->autorelease();
    return action;
}

void FadeIn::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    // A fade-in always starts from transparent, whatever opacity the node was left at.
    start_ = 0;
}

}  // namespace engine
