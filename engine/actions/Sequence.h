// SPDX-License-Identifier: GPL-3.0-or-later
// Runs actions one after another; an instant action in the list runs exactly once, in turn,
// even when a large dt crosses several actions at once.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Sequence : public IntervalAction {
  public:
    // A list ended by nullptr; null when the list is empty.
    static Sequence* create(FiniteTimeAction* first, ...);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);  // nulls skipped
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;  // every action in the list has finished
    void step(float dt) override;
    void update(float t) override;
    bool onlyTurnsTarget() const override;

  private:
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    void advanceTo(double time);

    std::vector<Ptr<FiniteTimeAction>> actions_;
    size_t current_ = 0;
    bool currentStarted_ = false;
    double total_ = 0;         // sum of the durations, in double
    double currentStart_ = 0;  // sequence time at which the current action began
    double currentGiven_ = 0;  // time handed to the current action so far
};

}  // namespace engine
