// SPDX-License-Identifier: GPL-3.0-or-later
// Runs actions at the same time; lasts as long as the longest.
#pragma once

#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Spawn : public IntervalAction {
  public:
    static Spawn* create(FiniteTimeAction* first, ...);  // ended by nullptr
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;  // every action has finished
    void step(float dt) override;
    void update(float t) override;
    bool onlyTurnsTarget() const override;

  private:
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    std::vector<Ptr<FiniteTimeAction>> actions_;
};

}  // namespace engine
