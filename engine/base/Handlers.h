// SPDX-License-Identifier: GPL-3.0-or-later
// Member-function callbacks: how schedules, menu items and call actions name what to run.
// A handler is stored with its target object; the engine retains the target during the call.
#pragma once

namespace engine {

class Ref;
class Node;

using ScheduleHandler = void (Ref::*)(float dt);
using MenuHandler = void (Ref::*)(Ref* sender);
using CallHandler = void (Ref::*)();
using NodeCallHandler = void (Ref::*)(Node* node);

// Convert a derived class's member function, e.g. scheduleHandler(&Level::checkRefresh).
template <class T>
ScheduleHandler scheduleHandler(void (T::*f)(float)) {
    return static_cast<ScheduleHandler>(f);
}
template <class T>
MenuHandler menuHandler(void (T::*f)(Ref*)) {
    return static_cast<MenuHandler>(f);
}
template <class T>
CallHandler callHandler(void (T::*f)()) {
    return static_cast<CallHandler>(f);
}
template <class T>
NodeCallHandler nodeCallHandler(void (T::*f)(Node*)) {
    return static_cast<NodeCallHandler>(f);
}

}  // namespace engine
