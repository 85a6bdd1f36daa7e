// SPDX-License-Identifier: GPL-3.0-or-later
// Runs actions side by side; it ends when the longest one does.
#include "engine/actions/Spawn.h"

#include <algorithm>
#include <cstdarg>

#include "engine/base/Log.h"

namespace engine {

Spawn* Spawn::create(FiniteTimeAction* first, ...) {
    va_list args;
    va_start(args, first);
    const std::vector<FiniteTimeAction*> actions = collect(first, args);
    va_end(args);
    return create(actions);
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    Spawn* spawn = new Spawn();
    if (!spawn->initWithActions(actions)) {
        delete spawn;
        log("Spawn::create: no actions given");
        return nullptr;
    }
    spawn->autorelease();
    return spawn;
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a)
            continue;
        actions_.emplace_back(a);
        if (a->getDuration() > longest)
            longest = a->getDuration();
    }
    initWithDuration(longest);
    return !actions_.empty();
}

void Spawn::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    for (size_t i = 0; i < actions_.size() && target_; ++i) actions_[i]->startWithTarget(target);
}

void Spawn::stop() {
    for (const Ptr<FiniteTimeAction>& a : actions_) {
        if (a->getTarget())
            a->stop();
    }
    IntervalAction::stop();
}

bool Spawn::isDone() const {
    if (!target_)
        return true;
    for (const Ptr<FiniteTimeAction>& a : actions_) {
        if (a->getTarget() && !a->isDone())
            return false;
    }
    return true;
}

void Spawn::step(float dt) {
    elapsed_ += dt;
    // Every action gets the same dt, so the longest ends on the same step as the spawn's clock.
    for (size_t i = 0; i < actions_.size(); ++i) {
        FiniteTimeAction* action = actions_[i].get();
        if (!action->getTarget())
            continue;  // finished earlier
        action->step(dt);
        if (!target_)
            return;  // stopped from inside the step
        if (action->isDone())
            action->stop();
    }
}

void Spawn::update(float t) {
    const double time = double(t) * duration_;
    if (t >= 1) {
        // Finish everything still running, whatever its clock says.
        for (size_t i = 0; i < actions_.size() && target_; ++i) {
            FiniteTimeAction* action = actions_[i].get();
            // Bounded: a zero-length repeat may need one step per round.
            for (int guard = 0;
                 guard < 10000 && target_ && action->getTarget() && !action->isDone(); ++guard) {
                action->step(action->getDuration() + float(kTimeEpsilon));
            }
            if (action->getTarget() && action->isDone())
                action->stop();
        }
        elapsed_ = std::max(elapsed_, time);
        return;
    }
    if (time > elapsed_)
        step(float(time - elapsed_));
}

bool Spawn::onlyTurnsTarget() const {
    for (const Ptr<FiniteTimeAction>& action : actions_) {
        if (!action->onlyTurnsTarget())
            return false;
    }
    return true;
}

}  // namespace engine
