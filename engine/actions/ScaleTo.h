// SPDX-License-Identifier: GPL-3.0-or-later
// Scales a node to a scale over time (from the scale it has when the action starts).
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class ScaleTo : public IntervalAction {
  public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

}  // namespace engine
