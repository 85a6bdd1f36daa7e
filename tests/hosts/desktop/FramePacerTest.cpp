// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop loop's frame times: every interval while something runs each frame, asleep
// until the nearest timer otherwise, and input brought in on time.
#include <gtest/gtest.h>

#include <limits>

#include "hosts/desktop/FramePacer.h"

namespace {

constexpr double kFrame = 1.0 / 60;
// Passed to the pacer as the cap on a wait: even with no timer pending, the next frame comes
// within this many seconds.
constexpr double kLongest = 0.25;
constexpr double kNothing = std::numeric_limits<double>::infinity();

struct WaitCase {
    const char* name;
    Pace pace;
    // Seconds from the frame just run to the next work: 0 means work every frame, infinity means
    // none is pending.
    double untilWork;
    double expectedWait;
};

class WaitTest : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitTest, NextFrameComesAfterTheRightWait) {
    const WaitCase& c = GetParam();
    FramePacer pacer(kLongest);
    pacer.setPace(c.pace);
    pacer.frameRan(10.0, kFrame, c.untilWork);
    EXPECT_NEAR(pacer.getDeadline() - 10.0, c.expectedWait, 1e-9);
    // A tenth of a millisecond early is not yet due, while the deadline itself counts as due.
    EXPECT_FALSE(pacer.isDue(10.0 + c.expectedWait - 1e-4));
    EXPECT_TRUE(pacer.isDue(10.0 + c.expectedWait));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WaitTest,
    ::testing::Values(WaitCase{"workEveryFrame", Pace::Idle, 0, kFrame},
                      WaitCase{"timerWithinAFrame", Pace::Idle, 0.005, kFrame},
                      WaitCase{"timerLater", Pace::Idle, 0.4, 0.25},
                      WaitCase{"timerSoon", Pace::Idle, 0.1, 0.1},
                      WaitCase{"nothingAtAll", Pace::Idle, kNothing, kLongest},
                      WaitCase{"steadyWithNothing", Pace::Steady, kNothing, kFrame},
                      WaitCase{"steadyWithATimer", Pace::Steady, 0.1, kFrame}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return info.param.name; });

TEST(FramePacerTest, SleepsOnlyWhenTheNextFrameIsFurtherOffThanAnInterval) {
    FramePacer pacer(kLongest);
    pacer.frameRan(1.0, kFrame, 0);
    EXPECT_FALSE(pacer.isSleeping());
    pacer.frameRan(2.0, kFrame, 0.1);
    EXPECT_TRUE(pacer.isSleeping());
    pacer.inputArrived();
    EXPECT_FALSE(pacer.isSleeping()) << "input brings the next frame in";
}

TEST(FramePacerTest, TheFirstFrameIsDueAtOnce) {
    FramePacer pacer(kLongest);
    pacer.start(3.0);
    EXPECT_TRUE(pacer.isDue(3.0));
    EXPECT_EQ(pacer.getWaitMilliseconds(3.0), 0);
    EXPECT_FALSE(pacer.needsCatchUp(3.5)) << "nothing to catch up before the first frame";
}

// From 0, 100.4 ms remain and become 101; at 0.1 the last 0.4 ms become 1, not 0, which would spin
// the loop. Past the deadline the wait is 0, never negative.
TEST(FramePacerTest, WaitsAreRoundedUpSoATimerIsNeverWokenEarly) {
    FramePacer pacer(kLongest);
    pacer.frameRan(0, kFrame, 0.1004);
    EXPECT_EQ(pacer.getWaitMilliseconds(0), 101);
    EXPECT_EQ(pacer.getWaitMilliseconds(0.1), 1);
    EXPECT_EQ(pacer.getWaitMilliseconds(0.2), 0);
}

// Input at 5.01 falls before 5.0 + 1/60, so no catch-up is needed. The deadline moves from 5.25 to
// one interval after the last frame, not after the input.
TEST(FramePacerTest, InputWithinAFrameKeepsTheFrameGrid) {
    FramePacer pacer(kLongest);
    pacer.frameRan(5.0, kFrame, kNothing);
    EXPECT_FALSE(pacer.needsCatchUp(5.01));
    pacer.inputArrived();
    EXPECT_NEAR(pacer.getDeadline(), 5.0 + kFrame, 1e-12);
}

TEST(FramePacerTest, InputAfterALongSleepBringsTheGameUpToItFirst) {
    FramePacer pacer(kLongest);
    pacer.frameRan(5.0, kFrame, kNothing);
    ASSERT_TRUE(pacer.needsCatchUp(5.2));
    pacer.frameRan(5.2, kFrame, kNothing);  // the catch-up frame
    EXPECT_FALSE(pacer.needsCatchUp(5.2));
    pacer.inputArrived();
    EXPECT_NEAR(pacer.getDeadline(), 5.2 + kFrame, 1e-12) << "the answer is drawn a frame later";
}

// With work due every frame the pacer is not sleeping, so even two intervals of lateness ask for
// no catch-up, and input leaves the deadline where it was.
TEST(FramePacerTest, InputWhileFramesRunSteadilyChangesNothing) {
    FramePacer pacer(kLongest);
    pacer.frameRan(1.0, kFrame, 0);
    EXPECT_FALSE(pacer.needsCatchUp(1.0 + kFrame * 2));  // a late loop is not a sleep
    pacer.inputArrived();
    EXPECT_NEAR(pacer.getDeadline(), 1.0 + kFrame, 1e-12);
}

}  // namespace
