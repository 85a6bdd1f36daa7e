// SPDX-License-Identifier: GPL-3.0-or-later
// Runs actions one after another on the sequence's own clock.
//
// The sequence keeps its time in double precision and hands each action exactly the part of
// the frame that falls into it; time left over when an action ends flows into the next one in
// the same step, so a large dt runs every instant action it crosses, once and in order. A
// callback may stop the sequence (or remove its node) while it runs: stop() forgets the
// target, and the loop ends as soon as it sees that.
#include "engine/actions/Sequence.h"

#include <algorithm>
#include <cstdarg>

#include "engine/base/Log.h"

namespace engine {

Sequence* Sequence::create(FiniteTimeAction* first, ...) {
    va_list args;
    va_start(args, first);
    const std::vector<FiniteTimeAction*> actions = collect(first, args);
    va_end(args);
    return create(actions);
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    Sequence* sequence = new Sequence();
    if (!sequence->initWithActions(actions)) {
        delete sequence;
        log("Sequence::create: no actions given");
        return nullptr;
    }
    sequence->autorelease();
    return sequence;
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    total_ = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a)
            continue;
        actions_.emplace_back(a);
        total_ += a->getDuration();
    }
    initWithDuration(float(total_));
    return !actions_.empty();
}

void Sequence::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
    currentStart_ = 0;
    currentGiven_ = 0;
}

void Sequence::stop() {
    if (currentStarted_ && current_ < actions_.size())
        actions_[current_]->stop();
    currentStarted_ = false;
    IntervalAction::stop();
}

bool Sequence::isDone() const {
    return !target_ || current_ >= actions_.size();
}

void Sequence::step(float dt) {
    elapsed_ += dt;
    advanceTo(elapsed_);
}

void Sequence::update(float t) {
    const double time = double(t) * total_;
    if (time > elapsed_)
        elapsed_ = time;
    advanceTo(t >= 1 ? std::max(elapsed_, total_) : elapsed_);
}

void Sequence::advanceTo(double time) {
    // At the end, every remaining action gets its full time even if float sums fall short.
    const bool finishing = time >= total_ - kTimeEpsilon;
    while (target_ && current_ < actions_.size()) {
        FiniteTimeAction* action = actions_[current_].get();
        if (!currentStarted_) {
            action->startWithTarget(target_);
            currentStarted_ = true;
            currentGiven_ = 0;
        }
        double local = time - currentStart_;
        if (finishing)
            local = std::max(local, double(action->getDuration()));
        const double delta = std::max(0.0, local - currentGiven_);
        currentGiven_ += delta;
        action->step(float(delta));
        if (!target_ || !currentStarted_)
            return;  // stopped from inside the step
        if (!action->isDone())
            return;
        action->stop();
        currentStarted_ = false;
        currentStart_ += action->getDuration();
        ++current_;
    }
}

bool Sequence::onlyTurnsTarget() const {
    for (const Ptr<FiniteTimeAction>& action : actions_) {
        if (!action->onlyTurnsTarget())
            return false;
    }
    return true;
}

}  // namespace engine
