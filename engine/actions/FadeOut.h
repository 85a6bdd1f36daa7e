// SPDX-License-Identifier: GPL-3.0-or-later
// Fades a node out from full opacity to 0.
#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float duration);
    void startWithTarget(Node* target) override;  // from opacity 255
};

}  // namespace engine
