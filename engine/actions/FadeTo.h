// SPDX-License-Identifier: GPL-3.0-or-later
// Changes a node's opacity to a value over time; FadeIn and FadeOut go to 255 and 0.
#pragma once

#include <cstdint>

#include "engine/actions/Action.h"

namespace engine {

class FadeTo : public IntervalAction {
  public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    uint8_t start_ = 0;
    uint8_t end_ = 0;
};

}  // namespace engine
