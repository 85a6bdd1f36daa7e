// SPDX-License-Identifier: GPL-3.0-or-later
// Moves a node to a position in `jumps` hops of the given height.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

class JumpTo : public IntervalAction {
  public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    Vec2 start_;
    Vec2 end_;
    float height_ = 0;
    int jumps_ = 1;
};

}  // namespace engine
