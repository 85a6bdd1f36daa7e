// SPDX-License-Identifier: GPL-3.0-or-later
// Calls a member function once; the call's object is retained for the length of the call, so
// the function may remove it (or the node running the action) from the tree.
#include "engine/actions/CallFunc.h"

#include "engine/base/Log.h"

namespace engine {

CallFunc* CallFunc::create(Ref* target, CallHandler handler) {
    if (!target || !handler) {
        log("CallFunc::create: a target and a function are needed");
        return nullptr;
    }
    CallFunc* action = new CallFunc();
    action->callTarget_ = target;
    action->handler_ = handler;
    action->autorelease();
    return action;
}

CallFunc* CallFunc::createWithNode(Ref* target, NodeCallHandler handler) {
    if (!target || !handler) {
        log("CallFunc::createWithNode: a target and a function are needed");
        return nullptr;
    }
    CallFunc* action = new CallFunc();
    action->callTarget_ = target;
    action->nodeHandler_ = handler;
    action->autorelease();
    return action;
}

void CallFunc::update(float) {
    if (!callTarget_)
        return;
    Ptr<Ref> keep(callTarget_);
    if (handler_)
        (callTarget_->*handler_)();
    else if (nodeHandler_)
        (callTarget_->*nodeHandler_)(target_);
}

}  // namespace engine
