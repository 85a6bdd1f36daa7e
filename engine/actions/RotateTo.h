// SPDX-License-Identifier: GPL-3.0-or-later
// Rotates a node to an angle (degrees, clockwise) over time, the short way round.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class RotateTo : public IntervalAction {
  public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    bool onlyTurnsTarget() const override { return true; }

  private:
    float start_ = 0, delta_ = 0, end_ = 0;
};

}  // namespace engine
