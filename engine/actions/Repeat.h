// Runs an action a number of times.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class Repeat : public IntervalAction {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    Ptr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned done_ = 0;
};

}  // namespace engine
