// SPDX-License-Identifier: GPL-3.0-or-later
// Moves a node to a position over time.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

class MoveTo : public IntervalAction {
  public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    Vec2 start_;
    Vec2 end_;
};

}  // namespace engine
