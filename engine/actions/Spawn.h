// Runs actions at the same time; lasts as long as the longest.
#pragma once

#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Spawn : public IntervalAction {
public:
    static Spawn* create(FiniteTimeAction* first, ...);  // ended by nullptr
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<Ptr<FiniteTimeAction>> actions_;
};

}  // namespace engine
