// SPDX-License-Identifier: GPL-3.0-or-later
// Fades a node in from transparent to full opacity.
#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration);
    void startWithTarget(Node* target) override;  // from opacity 0
};

}  // namespace engine
