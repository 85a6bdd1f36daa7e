// SPDX-License-Identifier: GPL-3.0-or-later
// Timers and per-frame updates with fixed 1/60 s steps, and callbacks that change the schedule
// (or free their node) while the scheduler runs.
#include <gtest/gtest.h>

#include "engine/actions/MoveBy.h"
#include "engine/scheduler/Scheduler.h"
#include "tests/engine/actions/TimelineFixture.h"

using namespace engine;
using qtest::Probe;

namespace {

// Steps a scheduler one fixed frame at a time and checks on which frame each callback lands. Nodes
// write event names into the fixture's shared `events_` list, and `framesOf` turns that list into
// frame numbers by comparing counts around each step. `IntervalTest` and `RepeatTest` run tables
// of timings through it, while `Rescheduler` supplies callbacks that alter the schedule or the
// tree in the middle of a pass. Frame numbers start at the call to `framesOf`, so frames stepped
// earlier in a test are not included.
class SchedulerTest : public qtest::TimelineTest {
  protected:
    // Frames (1-based) on which `event` was recorded during the next `frames` frames.
    std::vector<int> framesOf(const std::string& event, int frames) {
        std::vector<int> hits;
        for (int f = 1; f <= frames; ++f) {
            const int before = count(event);
            stepFrames(1);
            // A callback that runs twice in one frame adds that frame twice, so a double firing
            // fails the comparison instead of being hidden.
            for (int n = count(event) - before; n > 0; --n) hits.push_back(f);
        }
        return hits;
    }
    static Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
};

struct IntervalCase {
    const char* name;
    // A whole number of 1/60 s steps, so the due frame is clear: 0.4 * 60 = 24.
    float interval;
    int frame;  // first firing
};

class IntervalTest : public SchedulerTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(IntervalTest, FiresOnTheFrameThatCompletesTheInterval) {
    const IntervalCase& c = GetParam();
    Probe* p = addProbe();
    p->schedule(&Probe::tick, c.interval);
    // Watching two periods shows that the timer starts over after firing: for 0.4 s that is 48
    // frames, with hits on 24 and 48.
    EXPECT_EQ(framesOf("p.tick", 2 * c.frame), (std::vector<int>{c.frame, 2 * c.frame}));
    EXPECT_NEAR(p->lastDt, c.interval, 1e-4);  // the time since the last call
}

INSTANTIATE_TEST_SUITE_P(Cases, IntervalTest,
                         ::testing::Values(IntervalCase{"checkEvery400ms", 0.4f, 24},
                                           IntervalCase{"oneAndAHalfSeconds", 1.5f, 90},
                                           IntervalCase{"fiveSeconds", 5.0f, 300},
                                           IntervalCase{"quarterSecond", 0.25f, 15}),
                         [](const ::testing::TestParamInfo<IntervalCase>& info) {
                             // The name becomes part of the test's name, so gtest needs it to be
                             // unique and made of letters, digits and underscores.
                             return info.param.name;
                         });

TEST_F(SchedulerTest, IntervalZeroFiresEveryFrame) {
    Probe* p = addProbe();
    p->schedule(&Probe::tick);
    EXPECT_EQ(framesOf("p.tick", 4), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(p->lastDt, kFrame);
}

TEST_F(SchedulerTest, ScheduleOnceFiresOnceAfterTheDelay) {
    Probe* p = addProbe();
    p->scheduleOnce(&Probe::tick, 0.5f);
    // The 120 frames reach well past frame 60, where a repeating 0.5 s timer would fire a second
    // time.
    EXPECT_EQ(framesOf("p.tick", 120), (std::vector<int>{30}));
    EXPECT_FALSE(p->isScheduled(scheduleHandler(&Probe::tick)));
    EXPECT_EQ(scheduler()->getTimerCount(), 0u);
}

struct RepeatCase {
    const char* name;
    float interval;
    // Runs after the first one: 2 means three calls in all.
    unsigned repeat;
    // When positive, it takes the place of the first interval: a delay of 1.0 with an interval of
    // 0.5 fires on 60, then 90 and 120. With 0 the first call waits one interval.
    float delay;
    std::vector<int> frames;
};

class RepeatTest : public SchedulerTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatTest, RunsRepeatPlusOneTimes) {
    const RepeatCase& c = GetParam();
    Probe* p = addProbe();
    p->schedule(&Probe::tick, c.interval, c.repeat, c.delay);
    // 200 frames go beyond the last expected firing of every case, so a run too many is caught.
    EXPECT_EQ(framesOf("p.tick", 200), c.frames);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RepeatTest,
    ::testing::Values(RepeatCase{"doubleTapWindow", 0.25f, 1, 0, {15, 30}},
                      RepeatCase{"threeEveryFrame", 0, 2, 0, {1, 2, 3}},
                      RepeatCase{"delayThenInterval", 0.5f, 2, 1.0f, {60, 90, 120}},
                      RepeatCase{"onceAfterDelay", 0, 0, 0.1f, {6}}),
    [](const ::testing::TestParamInfo<RepeatCase>& info) { return info.param.name; });

// A node whose scheduled callbacks change the schedule or the tree.
class Rescheduler : public Probe {
  public:
    // The returned node is autoreleased: add it to a parent or hold it in a `Ptr` before frames
    // are stepped.
    static Rescheduler* create(std::vector<std::string>* events) {
        Rescheduler* r = new Rescheduler();
        r->events_ = events;
        r->init();
        r->autorelease();
        return r;
    }
    void selfStop(float) {
        events_->push_back("selfStop");
        unschedule(&Rescheduler::selfStop);
    }
    // Drops its own timer so that it runs once, then adds an every-frame timer and an update while
    // the scheduler is still in its pass.
    void addTimer(float) {
        events_->push_back("addTimer");
        unschedule(&Rescheduler::addTimer);
        schedule(&Rescheduler::added);
        scheduleUpdate();
    }
    void added(float) { events_->push_back("added"); }
    void update(float) override { events_->push_back("update"); }
    // Records first, because leaving the parent may release the last reference; nothing touches
    // the node after that call.
    void removeMe(float) {
        events_->push_back("removeMe");
        removeFromParent();
    }
    void stopAll(float) {
        events_->push_back("stopAll");
        unscheduleAllSelectors();
    }
    void later(float) { events_->push_back("later"); }
    // Schedules the same handler while its one-shot is still firing, so the end of the old shot
    // must not discard the new one.
    void again(float) {
        events_->push_back("again");
        scheduleOnce(&Rescheduler::again, 0.1f);  // a chain of one-shots
    }

  private:
    // Borrowed, and written to without a null check: the list must outlive the node.
    std::vector<std::string>* events_ = nullptr;
};

TEST_F(SchedulerTest, TimerUnschedulingItselfRunsOnce) {
    Rescheduler* r = Rescheduler::create(&events_);
    scene_->addChild(r);
    r->schedule(&Rescheduler::selfStop, 0.1f);
    EXPECT_EQ(framesOf("selfStop", 60), (std::vector<int>{6}));
    EXPECT_FALSE(r->isScheduled(scheduleHandler(&Rescheduler::selfStop)));
}

TEST_F(SchedulerTest, TimersAddedDuringAFrameStartOnTheNextFrame) {
    Rescheduler* r = Rescheduler::create(&events_);
    scene_->addChild(r);
    r->schedule(&Rescheduler::addTimer);
    stepFrames(1);
    EXPECT_EQ(events_, (std::vector<std::string>{"addTimer"}));
    stepFrames(1);
    // `added` was scheduled before the update, yet `update` comes first: within a frame, updates
    // run ahead of timers.
    EXPECT_EQ(events_, (std::vector<std::string>{"addTimer", "update", "added"}));
}

TEST_F(SchedulerTest, OneShotMayScheduleItselfAgain) {
    Rescheduler* r = Rescheduler::create(&events_);
    scene_->addChild(r);
    r->scheduleOnce(&Rescheduler::again, 0.1f);
    // Each 0.1 s wait is counted from the previous firing, 6 frames apart; 20 frames stop short of
    // the fourth at 24.
    EXPECT_EQ(framesOf("again", 20), (std::vector<int>{6, 12, 18}));
}

TEST_F(SchedulerTest, SchedulingAgainOnlyChangesTheInterval) {
    Probe* p = addProbe();
    p->schedule(&Probe::tick, 1.0f, 0, 0);
    stepFrames(30);
    p->schedule(&Probe::tick, 0.6f);  // the time already waited counts; the repeat count stays
    EXPECT_EQ(scheduler()->getTimerCount(), 1u);
    // 0.6 s less the 0.5 s already waited leaves 0.1 s, or 6 frames. A second hit on 42 would mean
    // the repeat count of 0 had been lost.
    EXPECT_EQ(framesOf("p.tick", 60), (std::vector<int>{6}));
}

TEST_F(SchedulerTest, NodeRemovingItselfFromATimerIsFreedAndCalledNoMore) {
    bool freed = false;
    Rescheduler* r = Rescheduler::create(&events_);
    r->watchFree(&freed);
    scene_->addChild(r);
    r->schedule(&Rescheduler::removeMe, 0.1f);
    r->schedule(&Rescheduler::later, 0.1f);  // due in the same pass, after removeMe
    r->scheduleUpdate();
    stepFrames(6);
    EXPECT_TRUE(freed);
    EXPECT_EQ(count("removeMe"), 1);
    EXPECT_EQ(count("later"), 0);
    // Six and not five: in the sixth frame the update runs before the timer that removes the node.
    EXPECT_EQ(count("update"), 6);
    EXPECT_EQ(scheduler()->getTimerCount(), 0u);
    // An entry left behind for the freed node would be called during these frames.
    stepFrames(10);
}

TEST_F(SchedulerTest, UnscheduleAllFromACallbackStopsTheRestOfThePass) {
    Rescheduler* r = Rescheduler::create(&events_);
    scene_->addChild(r);
    r->schedule(&Rescheduler::stopAll);
    r->schedule(&Rescheduler::later);
    r->scheduleUpdate();
    stepFrames(3);
    // Frame 1 runs the update, then `stopAll` cancels it, itself and `later`, which was due in the
    // same pass. Frames 2 and 3 add nothing.
    EXPECT_EQ(events_, (std::vector<std::string>{"update", "stopAll"}));
}

TEST_F(SchedulerTest, UpdateGetsEveryFrameUntilUnscheduled) {
    Probe* p = addProbe();
    p->scheduleUpdate();
    stepFrames(5);
    EXPECT_EQ(count("p.update"), 5);
    EXPECT_FLOAT_EQ(p->lastDt, kFrame);
    p->unscheduleUpdate();
    stepFrames(5);
    EXPECT_EQ(count("p.update"), 5);
}

TEST_F(SchedulerTest, SchedulesWaitWhileTheNodeIsNotRunning) {
    Probe* p = Probe::create(&events_, "p");
    // Without a parent the node has no other lasting owner, and stepping frames would free it.
    Ptr<Probe> keep(p);
    p->schedule(&Probe::tick, 0.5f);
    p->scheduleUpdate();
    stepFrames(60);
    EXPECT_TRUE(events_.empty());
    scene_->addChild(p);
    // A full 30 frames after joining the scene, so none of the 60 frames before counted towards
    // the interval.
    EXPECT_EQ(framesOf("p.tick", 30), (std::vector<int>{30}));
    p->removeFromParentAndCleanup(false);  // paused, kept
    stepFrames(60);
    EXPECT_EQ(count("p.tick"), 1);
    scene_->addChild(p);
    EXPECT_EQ(framesOf("p.tick", 30), (std::vector<int>{30}));
    // 30 updates in each of the two spells on the scene, none from the 120 frames off it.
    EXPECT_EQ(count("p.update"), 60);
}

TEST_F(SchedulerTest, PauseTargetHoldsTimersUpdatesAndActions) {
    Probe* p = addProbe();
    p->schedule(&Probe::tick, 0.5f);
    p->scheduleUpdate();
    // 60 units in one second is one unit per frame, so the position tells how many frames the
    // action has run.
    p->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    stepFrames(15);
    p->pauseSchedulerAndActions();
    EXPECT_TRUE(scheduler()->isTargetPaused(p));
    stepFrames(100);
    EXPECT_EQ(count("p.tick"), 0);
    EXPECT_EQ(count("p.update"), 15);
    EXPECT_NEAR(p->getPositionX(), 15, 1e-3);
    p->resumeSchedulerAndActions();
    // 15 of the 30 frames had passed before the pause, so 15 remain; the 100 paused frames count
    // for nothing.
    EXPECT_EQ(framesOf("p.tick", 15), (std::vector<int>{15}));
    EXPECT_NEAR(p->getPositionX(), 30, 1e-3);
}

TEST_F(SchedulerTest, CleanUpStopsSchedulesOfTheNodeAndItsChildren) {
    Probe* parent = addProbe("parent");
    Probe* child = Probe::create(&events_, "child");
    parent->addChild(child);
    parent->schedule(&Probe::tick);
    child->scheduleUpdate();
    child->schedule(&Probe::tock, 0.2f);
    // Keeps the parent, and the child with it, alive after the scene lets go, so that it can be
    // added again.
    Ptr<Probe> keep(parent);
    parent->removeFromParentAndCleanup(true);
    EXPECT_EQ(scheduler()->getTimerCount(), 0u);
    // Joining the scene again must not bring back schedules that the cleanup removed.
    scene_->addChild(parent);
    stepFrames(30);
    EXPECT_TRUE(events_.empty());
}

TEST_F(SchedulerTest, BadArgumentsAreLoggedAndIgnored) {
    Probe* p = addProbe();
    clearLog();
    scheduler()->schedule(nullptr, scheduleHandler(&Probe::tick), 0, 0, 0, false);
    scheduler()->schedule(p, nullptr, 0, 0, 0, false);
    scheduler()->scheduleUpdate(nullptr, false);
    EXPECT_EQ(logLines().size(), 3u);
    EXPECT_EQ(scheduler()->getTimerCount(), 0u);
    // A negative interval or delay means "now".
    p->schedule(&Probe::tick, -1.0f, 1, -5.0f);
    // Repeat 1 gives two calls, and with no wait they fall on the first two frames.
    EXPECT_EQ(framesOf("p.tick", 5), (std::vector<int>{1, 2}));
}

}  // namespace
