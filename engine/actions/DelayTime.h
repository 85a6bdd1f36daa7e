// SPDX-License-Identifier: GPL-3.0-or-later
// Waits; used inside sequences.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class DelayTime : public IntervalAction {
  public:
    static DelayTime* create(float duration);
    void update(float) override {}
    bool onlyTurnsTarget() const override { return true; }  // not even that
};

}  // namespace engine
