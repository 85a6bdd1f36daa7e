// SPDX-License-Identifier: GPL-3.0-or-later
// Runs an action a number of times, back to back, on the repeat's own clock (as Sequence does:
// time left over when a round ends starts the next round in the same step).
#include "engine/actions/Repeat.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        log("Repeat::create: no action given");
        return nullptr;
    }
    Repeat* repeat = new Repeat();
    repeat->inner_ = action;
    repeat->times_ = times;
    repeat->initWithDuration(float(double(action->getDuration()) * times));
    repeat->autorelease();
    return repeat;
}

void Repeat::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    done_ = 0;
    innerStarted_ = false;
    innerStart_ = 0;
    innerGiven_ = 0;
}

void Repeat::stop() {
    if (innerStarted_)
        inner_->stop();
    innerStarted_ = false;
    IntervalAction::stop();
}

void Repeat::step(float dt) {
    elapsed_ += dt;
    advanceTo(elapsed_);
}

void Repeat::update(float t) {
    const double total = double(inner_->getDuration()) * times_;
    const double time = double(t) * total;
    if (time > elapsed_)
        elapsed_ = time;
    advanceTo(t >= 1 ? std::max(elapsed_, total) : elapsed_);
}

void Repeat::advanceTo(double time) {
    const double round = inner_->getDuration();
    const bool finishing = time >= round * times_ - kTimeEpsilon;
    bool ranInstantRound = false;
    while (target_ && done_ < times_) {
        // A round without length runs once per step: a huge count must not hang the frame.
        if (round <= kTimeEpsilon && ranInstantRound)
            return;
        if (!innerStarted_) {
            inner_->startWithTarget(target_);
            innerStarted_ = true;
            innerGiven_ = 0;
        }
        double local = time - innerStart_;
        if (finishing)
            local = std::max(local, round);
        const double delta = std::max(0.0, local - innerGiven_);
        innerGiven_ += delta;
        inner_->step(float(delta));
        if (!target_ || !innerStarted_)
            return;  // stopped from inside the step
        if (!inner_->isDone())
            return;
        inner_->stop();
        innerStarted_ = false;
        innerStart_ += round;
        ++done_;
        ranInstantRound = true;
    }
}

}  // namespace engine
