// SPDX-License-Identifier: GPL-3.0-or-later
// How long a host may sleep between frames: the director says when the next frame has work,
// and a loop that sleeps exactly that long fires every timer when a 60 Hz loop would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/scheduler/Scheduler.h"
#include "tests/engine/actions/TimelineFixture.h"

using namespace engine;
using qtest::Probe;

namespace {

constexpr double kForever = std::numeric_limits<double>::infinity();

class SleepTest : public qtest::TimelineTest {
  protected:
    static Director* director() { return Director::getInstance(); }
    static double idle() { return director()->getTimeUntilNextWork(); }
};

TEST_F(SleepTest, NothingScheduledMeansNoWork) {
    EXPECT_EQ(idle(), kForever);
}

TEST_F(SleepTest, EveryFrameWorkMeansNoSleep) {
    Probe* p = addProbe();
    p->scheduleUpdate();
    EXPECT_EQ(idle(), 0);
    p->unscheduleUpdate();
    EXPECT_EQ(idle(), kForever);

    p->runAction(MoveBy::create(1, Vec2(10, 0)));
    EXPECT_EQ(idle(), 0);
    stepFrames(61);
    EXPECT_EQ(idle(), kForever) << "a finished action asks for no frames";

    p->schedule(&Probe::tick);  // interval 0: every frame
    EXPECT_EQ(idle(), 0);
}

TEST_F(SleepTest, ATimerLeavesItsRemainingTime) {
    Probe* p = addProbe();
    p->schedule(&Probe::tick, 0.4f);
    EXPECT_NEAR(idle(), 0.4, 1e-6);
    stepFrames(6);
    EXPECT_NEAR(idle(), 0.3, 1e-4);
    p->scheduleOnce(&Probe::tock, 0.05f);
    EXPECT_NEAR(idle(), 0.05, 1e-6) << "the nearest timer wins";
}

TEST_F(SleepTest, PausedWorkAndNodesOffStageDoNotCount) {
    Probe* p = addProbe();
    p->scheduleUpdate();
    p->runAction(DelayTime::create(3));
    p->schedule(&Probe::tick, 0.5f);
    p->pauseSchedulerAndActions();
    EXPECT_EQ(idle(), kForever);
    p->resumeSchedulerAndActions();
    EXPECT_EQ(idle(), 0);
    Ptr<Probe> keep(p);
    p->removeFromParentAndCleanup(false);  // leaves the stage: paused, not cleaned up
    EXPECT_EQ(idle(), kForever);
    scene_->addChild(p);
    EXPECT_EQ(idle(), 0);
}

TEST_F(SleepTest, AChangedPictureOrAPendingSceneNeedsTheNextFrame) {
    setDrawing(true);
    stepFrames(1);
    ASSERT_EQ(idle(), kForever);
    Probe* p = addProbe();  // a new child is a change to draw
    EXPECT_EQ(idle(), 0);
    stepFrames(1);
    EXPECT_EQ(idle(), kForever);
    p->setPosition(5, 5);
    EXPECT_EQ(idle(), 0);
    stepFrames(1);
    director()->replaceScene(Scene::create());
    EXPECT_EQ(idle(), 0);
}

TEST_F(SleepTest, StoppedAnimationHasNoWork) {
    addProbe()->scheduleUpdate();
    director()->stopAnimation();
    EXPECT_EQ(idle(), kForever);
    director()->startAnimation();
    EXPECT_EQ(idle(), 0);
}

// A loop that sleeps until the next work (never longer than `longest`, never shorter than a
// frame) against the 60 Hz loop: the same firings at the same times, in far fewer frames.
struct Firing {
    std::string event;
    double at;
};

class SleepingLoopTest : public SleepTest {
  protected:
    void schedule() {
        every_ = addProbe("every");
        every_->schedule(&Probe::tick, 0.4f);
        once_ = addProbe("once");
        once_->scheduleOnce(&Probe::tock, 1.5f);
        repeated_ = addProbe("repeated");
        repeated_->schedule(&Probe::tick, 1.0f, 2, 0.25f);  // at 0.25, 1.25, 2.25
    }
    // Steps for `seconds`; each frame lasts `frameLength()` and firings are stamped with the
    // time at the end of their frame.
    template <class Length>
    std::vector<Firing> run(double seconds, Length frameLength, int* frames) {
        std::vector<Firing> firings;
        double now = 0;
        *frames = 0;
        while (now < seconds - 1e-9) {
            const double dt = std::min(frameLength(), seconds - now);
            const size_t before = events_.size();
            now += dt;
            director()->mainLoop(float(dt));
            ++*frames;
            for (size_t i = before; i < events_.size(); ++i) firings.push_back({events_[i], now});
        }
        return firings;
    }
    Probe* every_ = nullptr;
    Probe* once_ = nullptr;
    Probe* repeated_ = nullptr;
};

TEST_F(SleepingLoopTest, FiresWhatThe60HzLoopFiresAtTheSameTimes) {
    const double frame = 1.0 / 60;
    schedule();
    int steadyFrames = 0;
    const std::vector<Firing> steady = run(
        4.1, [frame] { return frame; }, &steadyFrames);
    for (Probe* p : {every_, once_, repeated_}) p->removeFromParent();
    events_.clear();

    schedule();
    int sleepingFrames = 0;
    const std::vector<Firing> sleeping = run(
        4.1, [frame] { return std::clamp(idle(), frame, 0.25); }, &sleepingFrames);

    ASSERT_EQ(steady.size(), sleeping.size());
    ASSERT_EQ(steady.size(), 10u + 1u + 3u);
    for (size_t i = 0; i < steady.size(); ++i) {
        EXPECT_EQ(steady[i].event, sleeping[i].event) << i;
        // The 60 Hz loop sees a timer at the end of the frame in which it falls due; the
        // sleeping loop wakes at the time itself.
        EXPECT_LE(sleeping[i].at, steady[i].at + 1e-4) << steady[i].event;
        EXPECT_GT(sleeping[i].at, steady[i].at - frame) << steady[i].event;
    }
    EXPECT_LT(sleepingFrames * 5, steadyFrames) << "the sleeping loop wakes only for the timers";
}

}  // namespace
