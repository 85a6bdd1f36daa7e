// SPDX-License-Identifier: GPL-3.0-or-later
// Runs an action again and again until stopped; never done.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class RepeatForever : public Action {
  public:
    static RepeatForever* create(IntervalAction* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    bool onlyTurnsTarget() const override { return inner_ && inner_->onlyTurnsTarget(); }

  private:
    Ptr<IntervalAction> inner_;
};

}  // namespace engine
