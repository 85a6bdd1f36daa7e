// Runs actions one after another; an instant action in the list runs exactly once, in turn,
// even when a large dt crosses several actions at once.
#pragma once

#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Sequence : public IntervalAction {
public:
    // A list ended by nullptr; null when the list is empty.
    static Sequence* create(FiniteTimeAction* first, ...);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);  // nulls skipped
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<Ptr<FiniteTimeAction>> actions_;
    size_t current_ = 0;
    bool currentStarted_ = false;
};

}  // namespace engine
