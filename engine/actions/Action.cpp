// SPDX-License-Identifier: GPL-3.0-or-later
// The action bases: target bookkeeping, timed stepping, instant firing.
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

// Action ----------------------------------------------------------------

void Action::startWithTarget(Node* target) {
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void Action::update(float) {}

// IntervalAction --------------------------------------------------------

bool IntervalAction::initWithDuration(float duration) {
    // A negative or NaN duration would never end or divide by zero: treat it as instant.
    duration_ = duration > 0 ? duration : 0;
    elapsed_ = 0;
    return true;
}

void IntervalAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

bool IntervalAction::isDone() const {
    return !target_ || elapsed_ >= double(duration_) - kTimeEpsilon;
}

void IntervalAction::step(float dt) {
    elapsed_ += dt;
    if (isDone()) {
        update(1);
        return;
    }
    update(float(std::min(1.0, elapsed_ / double(duration_))));
}

// InstantAction ---------------------------------------------------------

void InstantAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void InstantAction::step(float) {
    // Done before the call, so a callback that looks at its own action sees it finished.
    done_ = true;
    update(1);
}

std::vector<FiniteTimeAction*> FiniteTimeAction::collect(FiniteTimeAction* first, va_list rest) {
    std::vector<FiniteTimeAction*> actions;
    for (FiniteTimeAction* a = first; a != nullptr; a = va_arg(rest, FiniteTimeAction*))
        actions.push_back(a);
    return actions;
}

}  // namespace engine
