// SPDX-License-Identifier: GPL-3.0-or-later
// Per-frame updates and timed member callbacks, then the actions.
//
// While update() runs (`updating_`), entries are only marked as removed and new ones wait in
// the added lists; after the pass the lists are swept and the new entries join, so they first
// run on the next frame. Vectors keep their capacity: a steady frame allocates nothing.
#include "engine/scheduler/Scheduler.h"

#include <algorithm>
#include <limits>

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

constexpr double kTimeEpsilon = 1e-6;

template <class T>
void sweepRemoved(std::vector<T>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const T& e) { return e.removed; }),
               list.end());
}

}  // namespace

Scheduler::Scheduler() : actions_(new ActionManager()) {}

Scheduler::~Scheduler() {
    delete actions_;
}

// Updates -----------------------------------------------------------------

void Scheduler::scheduleUpdate(Node* target, bool paused) {
    if (!target) {
        log("Scheduler::scheduleUpdate: no target");
        return;
    }
    auto same = [target](const Updater& u) { return !u.removed && u.target == target; };
    if (std::any_of(updaters_.begin(), updaters_.end(), same) ||
        std::any_of(addedUpdaters_.begin(), addedUpdaters_.end(), same))
        return;
    Updater updater;
    updater.target = target;
    updater.paused = paused;
    (updating_ ? addedUpdaters_ : updaters_).push_back(updater);
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (std::vector<Updater>* list : {&updaters_, &addedUpdaters_}) {
        for (Updater& u : *list) {
            if (u.target == target)
                u.removed = true;
        }
    }
    sweep();
}

// Timers ------------------------------------------------------------------

void Scheduler::schedule(Ref* target, ScheduleHandler handler, float interval, unsigned repeat,
                         float delay, bool paused) {
    if (!target || !handler) {
        log("Scheduler::schedule: a target and a function are needed");
        return;
    }
    // Negative (or NaN) times mean "as soon as possible".
    const double safeInterval = interval > 0 ? interval : 0;
    if (Timer* existing = findTimer(target, handler)) {
        existing->interval = safeInterval;
        return;
    }
    Timer timer;
    timer.target = target;
    timer.handler = handler;
    timer.interval = safeInterval;
    timer.delay = delay > 0 ? delay : 0;
    timer.useDelay = delay > 0;
    timer.repeat = repeat;
    timer.paused = paused;
    (updating_ ? addedTimers_ : timers_).push_back(timer);
}

Scheduler::Timer* Scheduler::findTimer(const Ref* target, ScheduleHandler handler) {
    for (std::vector<Timer>* list : {&timers_, &addedTimers_}) {
        for (Timer& t : *list) {
            if (!t.removed && t.target == target && t.handler == handler)
                return &t;
        }
    }
    return nullptr;
}

void Scheduler::unschedule(Ref* target, ScheduleHandler handler) {
    if (Timer* timer = findTimer(target, handler)) {
        timer->removed = true;
        sweep();
    }
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    // Called from ~Node: compare the pointer only, never call the target.
    for (std::vector<Timer>* list : {&timers_, &addedTimers_}) {
        for (Timer& t : *list) {
            if (t.target == target)
                t.removed = true;
        }
    }
    for (std::vector<Updater>* list : {&updaters_, &addedUpdaters_}) {
        for (Updater& u : *list) {
            if (u.target == target)
                u.removed = true;
        }
    }
    sweep();
}

void Scheduler::unscheduleAll() {
    for (std::vector<Timer>* list : {&timers_, &addedTimers_}) {
        for (Timer& t : *list) t.removed = true;
    }
    for (std::vector<Updater>* list : {&updaters_, &addedUpdaters_}) {
        for (Updater& u : *list) u.removed = true;
    }
    sweep();
}

bool Scheduler::isScheduled(const Ref* target, ScheduleHandler handler) const {
    return const_cast<Scheduler*>(this)->findTimer(target, handler) != nullptr;
}

size_t Scheduler::getTimerCount() const {
    size_t count = 0;
    for (const std::vector<Timer>* list : {&timers_, &addedTimers_}) {
        for (const Timer& t : *list) {
            if (!t.removed)
                ++count;
        }
    }
    return count;
}

// Pausing -----------------------------------------------------------------

void Scheduler::setPaused(const Ref* target, bool paused) {
    for (std::vector<Timer>* list : {&timers_, &addedTimers_}) {
        for (Timer& t : *list) {
            if (t.target == target)
                t.paused = paused;
        }
    }
    for (std::vector<Updater>* list : {&updaters_, &addedUpdaters_}) {
        for (Updater& u : *list) {
            if (u.target == target)
                u.paused = paused;
        }
    }
}

void Scheduler::pauseTarget(Ref* target) {
    setPaused(target, true);
}

void Scheduler::resumeTarget(Ref* target) {
    setPaused(target, false);
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    for (const std::vector<Timer>* list : {&timers_, &addedTimers_}) {
        for (const Timer& t : *list) {
            if (!t.removed && t.target == target)
                return t.paused;
        }
    }
    for (const std::vector<Updater>* list : {&updaters_, &addedUpdaters_}) {
        for (const Updater& u : *list) {
            if (!u.removed && u.target == target)
                return u.paused;
        }
    }
    return false;
}

// Frame -------------------------------------------------------------------

void Scheduler::sweep() {
    if (updating_)
        return;  // the pass in progress sweeps when it ends
    sweepRemoved(timers_);
    sweepRemoved(addedTimers_);
    sweepRemoved(updaters_);
    sweepRemoved(addedUpdaters_);
}

double Scheduler::getTimeUntilNextWork(
    const std::function<bool(const Action&, const Node&)>& unseen) const {
    for (const std::vector<Updater>* list : {&updaters_, &addedUpdaters_}) {
        for (const Updater& u : *list) {
            if (!u.removed && !u.paused)
                return 0;
        }
    }
    if (actions_->hasActiveActions(unseen))
        return 0;
    double soonest = std::numeric_limits<double>::infinity();
    for (const std::vector<Timer>* list : {&timers_, &addedTimers_}) {
        for (const Timer& t : *list) {
            if (t.removed || t.paused)
                continue;
            const double due = t.useDelay ? t.delay : t.interval;
            soonest = std::min(soonest, std::max(0.0, due - t.elapsed));
        }
    }
    return soonest;
}

void Scheduler::update(float dt) {
    if (updating_)
        return;  // a callback that runs a frame of its own does not re-enter the pass
    updating_ = true;

    // Updates ---------------------------------------------------------------
    // By index with the size fixed: additions wait in the added lists, removals only mark.
    const size_t updaterCount = updaters_.size();
    for (size_t i = 0; i < updaterCount; ++i) {
        if (updaters_[i].removed || updaters_[i].paused)
            continue;
        Ptr<Node> keep(updaters_[i].target);
        keep->update(dt);
    }

    // Timers ----------------------------------------------------------------
    const size_t timerCount = timers_.size();
    for (size_t i = 0; i < timerCount; ++i) {
        Timer& t = timers_[i];
        if (t.removed || t.paused)
            continue;
        t.elapsed += dt;
        const double due = t.useDelay ? t.delay : t.interval;
        if (t.elapsed < due - kTimeEpsilon)
            continue;
        // The time since the last call goes to the callback; the rest carries over, but a
        // timer fires at most once a frame, so a backlog longer than an interval is dropped.
        const float passed = float(t.elapsed);
        t.elapsed = std::max(0.0, t.elapsed - due);
        if (t.elapsed >= t.interval - kTimeEpsilon)
            t.elapsed = 0;
        t.useDelay = false;
        ++t.timesRun;
        if (t.repeat != kRepeatForever && t.timesRun > t.repeat)
            t.removed = true;  // the last run: gone even if the callback reschedules the pair
        Ref* target = t.target;
        ScheduleHandler handler = t.handler;
        Ptr<Ref> keep(target);
        (target->*handler)(passed);
    }

    updating_ = false;
    sweep();
    for (const Timer& t : addedTimers_) timers_.push_back(t);
    addedTimers_.clear();
    for (const Updater& u : addedUpdaters_) updaters_.push_back(u);
    addedUpdaters_.clear();

    // Actions ---------------------------------------------------------------
    actions_->update(dt);
}

}  // namespace engine
