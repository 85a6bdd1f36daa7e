// SPDX-License-Identifier: GPL-3.0-or-later
// Timed callbacks: per-frame updates of nodes and member functions at an interval, a number
// of times, after a delay. Targets are plain pointers (purged by ~Node) retained during a call;
// a callback may unschedule itself or anything else, or free its node.
//
// Timers accumulate time in double precision and fire when elapsed >= interval - 1e-6 s, at
// most once per frame (interval 0 fires every frame). Timers added during update() start with
// the next frame. The action manager is stepped at the end of every update().
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/base/Handlers.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class ActionManager;
class Node;

class Scheduler {
  public:
    static constexpr unsigned kRepeatForever = 0xFFFFFFFEu;

    Scheduler();
    ~Scheduler();

    void scheduleUpdate(Node* target, bool paused);
    void unscheduleUpdate(Node* target);
    // Runs target->*handler(dt) repeat + 1 times (kRepeatForever: until unscheduled), first after
    // `delay` (when > 0) or after `interval`. Scheduling an existing pair only changes its
    // interval.
    void schedule(Ref* target, ScheduleHandler handler, float interval, unsigned repeat,
                  float delay, bool paused);
    void unschedule(Ref* target, ScheduleHandler handler);
    void unscheduleAllForTarget(Ref* target);  // timers and the update
    void unscheduleAll();
    bool isScheduled(const Ref* target, ScheduleHandler handler) const;
    size_t getTimerCount() const;

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    // One frame: updates, timers, then actions.
    void update(float dt);
    // Seconds until update() would call something: 0 with an unpaused per-frame update or
    // action, else the time left to the nearest unpaused timer, else infinity.
    // Actions `unseen` holds for do not count (they change nothing anyone sees).
    double getTimeUntilNextWork(
        const std::function<bool(const Action&, const Node&)>& unseen = nullptr) const;
    ActionManager& getActionManager() { return *actions_; }

  private:
    struct Timer {
        Ref* target = nullptr;
        ScheduleHandler handler = nullptr;
        double interval = 0;
        double delay = 0;
        double elapsed = 0;
        unsigned repeat = 0;
        unsigned timesRun = 0;
        bool useDelay = false;
        bool paused = false;
        bool removed = false;
    };
    struct Updater {
        Node* target = nullptr;
        bool paused = false;
        bool removed = false;
    };
    Timer* findTimer(const Ref* target, ScheduleHandler handler);  // a live one, or null
    void setPaused(const Ref* target, bool paused);
    void sweep();  // drops removed entries, unless a pass is running

    std::vector<Timer> timers_;
    std::vector<Updater> updaters_;
    std::vector<Timer> addedTimers_;
    std::vector<Updater> addedUpdaters_;
    bool updating_ = false;
    ActionManager* actions_ = nullptr;
};

}  // namespace engine
