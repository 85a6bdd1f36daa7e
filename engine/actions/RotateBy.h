// SPDX-License-Identifier: GPL-3.0-or-later
// Rotates a node by an angle (degrees, clockwise) over time.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class RotateBy : public IntervalAction {
  public:
    static RotateBy* create(float duration, float deltaDegrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    bool onlyTurnsTarget() const override { return true; }

  private:
    float start_ = 0, delta_ = 0;
};

}  // namespace engine
