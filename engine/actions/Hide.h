// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the target invisible at once.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class Hide : public InstantAction {
  public:
    static Hide* create();
    void update(float t) override;
};

}  // namespace engine
