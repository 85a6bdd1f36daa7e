// SPDX-License-Identifier: GPL-3.0-or-later
// Removes the target from its parent (with clean-up) at once.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class RemoveSelf : public InstantAction {
  public:
    static RemoveSelf* create();
    void update(float t) override;
};

}  // namespace engine
