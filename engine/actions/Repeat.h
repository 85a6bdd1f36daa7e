// SPDX-License-Identifier: GPL-3.0-or-later
// Runs an action a number of times.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class Repeat : public IntervalAction {
  public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return !target_ || done_ >= times_; }
    void step(float dt) override;
    void update(float t) override;
    bool onlyTurnsTarget() const override { return inner_ && inner_->onlyTurnsTarget(); }

  private:
    void advanceTo(double time);

    Ptr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned done_ = 0;
    bool innerStarted_ = false;
    double innerStart_ = 0;  // repeat time at which the running round began
    double innerGiven_ = 0;  // time handed to the running round so far
};

}  // namespace engine
