// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the target visible at once.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class Show : public InstantAction {
  public:
    static Show* create();
    void update(float t) override;
};

}  // namespace engine
