// SPDX-License-Identifier: GPL-3.0-or-later
// Restarts an action each time it ends, carrying the overshoot into the next round.
#include "engine/actions/RepeatForever.h"

#include "engine/base/Log.h"

namespace engine {

namespace {
// A large dt over a short action may cross many rounds; beyond this the rest is dropped.
constexpr int kMaxRoundsPerStep = 100;
}  // namespace

RepeatForever* RepeatForever::create(IntervalAction* action) {
    if (!action) {
        log("RepeatForever::create: no action given");
        return nullptr;
    }
    RepeatForever* repeat = new RepeatForever();
    repeat->inner_ = action;
    repeat->autorelease();
    return repeat;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_->getTarget())
        inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!target_)
        return;
    inner_->step(dt);
    for (int round = 0; target_ && inner_->isDone(); ++round) {
        const double overshoot = inner_->getElapsed() - double(inner_->getDuration());
        inner_->stop();
        inner_->startWithTarget(target_);
        // A round without length runs once per frame.
        if (inner_->getDuration() <= kTimeEpsilon || overshoot <= 0 || round >= kMaxRoundsPerStep)
            return;
        inner_->step(float(overshoot));
    }
}

}  // namespace engine
