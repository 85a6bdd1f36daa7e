// SPDX-License-Identifier: GPL-3.0-or-later
// Calls a member function of a target (not owned; retained during the call) at once.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Handlers.h"

namespace engine {

class CallFunc : public InstantAction {
  public:
    static CallFunc* create(Ref* target, CallHandler handler);
    template <class T>
    static CallFunc* create(T* target, void (T::*f)()) {
        return create(static_cast<Ref*>(target), static_cast<CallHandler>(f));
    }
    // A function that receives the action's target node.
    static CallFunc* createWithNode(Ref* target, NodeCallHandler handler);
    template <class T>
    static CallFunc* createWithNode(T* target, void (T::*f)(Node*)) {
        return createWithNode(static_cast<Ref*>(target), static_cast<NodeCallHandler>(f));
    }
    void update(float t) override;

  private:
    Ref* callTarget_ = nullptr;
    CallHandler handler_ = nullptr;
    NodeCallHandler nodeHandler_ = nullptr;
};

}  // namespace engine
