// SPDX-License-Identifier: GPL-3.0-or-later
// Moves a node by an offset over time.
#pragma once

#include "engine/actions/MoveTo.h"

namespace engine {

class MoveBy : public MoveTo {
  public:
    static MoveBy* create(float duration, const Vec2& offset);
    void startWithTarget(Node* target) override;

  private:
    Vec2 offset_;
};

}  // namespace engine
