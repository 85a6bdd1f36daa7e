// SPDX-License-Identifier: GPL-3.0-or-later
// Action timing with fixed 1/60 s steps: where each action is on a given frame, and when it ends.
#include <gtest/gtest.h>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "tests/engine/actions/TimelineFixture.h"

using namespace engine;
using qtest::Probe;

namespace {

// Runs actions on a node for a counted number of frames and compares position, scale, angle,
// opacity and logged callbacks with values worked out from elapsed time over duration. Many tests
// look both just before the end and on it, so an action that ends a frame early or late is caught.
// Others cross several actions in one large step, where leftover time must carry over to the next
// action.
class ActionTimingTest : public qtest::TimelineTest {};

TEST_F(ActionTimingTest, DelayThenMoveEndsExactlyOnFrame66) {
    Probe* p = addProbe();
    p->runAction(
        Sequence::create(DelayTime::create(0.1f), MoveTo::create(1.0f, Vec2(300, 120)), nullptr));
    stepFrames(6);  // the delay is over, the move has not started to show
    EXPECT_NEAR(p->getPositionX(), 0, 1e-3);
    stepFrames(59);  // frame 65
    // On frame 65 the move has had 59 of its 60 frames, so x is about 295. Rounding in the summed
    // steps must not push the end to frame 67.
    EXPECT_LT(p->getPositionX(), 300);
    EXPECT_GT(p->getPositionX(), 290);
    EXPECT_EQ(p->getNumberOfRunningActions(), 1u);
    stepFrames(1);  // frame 66 = 1.1 s
    EXPECT_EQ(p->getPosition(), Vec2(300, 120));
    EXPECT_EQ(p->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, MoveIsLinearInTime) {
    Probe* p = addProbe();
    p->setPosition(100, 100);
    p->runAction(MoveTo::create(2.0f, Vec2(300, 500)));
    // 30 of 120 frames: x = 100 + 200 / 4 = 150 and y = 100 + 400 / 4 = 200.
    stepFrames(30);  // a quarter
    EXPECT_NEAR(p->getPositionX(), 150, 1e-3);
    EXPECT_NEAR(p->getPositionY(), 200, 1e-3);
    stepFrames(90);
    EXPECT_EQ(p->getPosition(), Vec2(300, 500));
}

// The MoveBy must take its start when its turn comes: (50, 50) + (5, -20) = (55, 30). Taken when
// the sequence was started, it would end at (15, -10).
TEST_F(ActionTimingTest, MoveByStartsFromWhereTheNodeIsWhenItRuns) {
    Probe* p = addProbe();
    p->setPosition(10, 10);
    p->runAction(Sequence::create(MoveTo::create(0.5f, Vec2(50, 50)),
                                  MoveBy::create(0.5f, Vec2(5, -20)), nullptr));
    stepFrames(60);
    EXPECT_NEAR(p->getPositionX(), 55, 1e-4);
    EXPECT_NEAR(p->getPositionY(), 30, 1e-4);
}

// The parts last 0.6 s in all, so the 5 s step passes the end of each one, the nested sequence
// included. No callback may be skipped, repeated or run early.
TEST_F(ActionTimingTest, LargeStepRunsEveryInstantActionOnceInOrder) {
    Probe* p = addProbe();
    p->runAction(Sequence::create(
        CallFunc::create(p, &Probe::a), DelayTime::create(0.1f),
        Sequence::create(CallFunc::create(p, &Probe::b), DelayTime::create(0.2f), nullptr),
        MoveTo::create(0.3f, Vec2(40, 0)), CallFunc::create(p, &Probe::c), nullptr));
    stepBy(5.0f);  // one long frame crosses everything
    EXPECT_EQ(events_, (std::vector<std::string>{"p.a", "p.b", "p.c"}));
    EXPECT_EQ(p->getPosition(), Vec2(40, 0));
    stepFrames(10);
    EXPECT_EQ(events_.size(), 3u);
    EXPECT_EQ(p->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, InstantActionsInSequenceFireWhenTheirTurnComes) {
    Probe* p = addProbe();
    p->runAction(Sequence::create(CallFunc::create(p, &Probe::a), DelayTime::create(0.5f),
                                  CallFunc::create(p, &Probe::b), nullptr));
    stepFrames(1);
    EXPECT_EQ(events_, (std::vector<std::string>{"p.a"}));
    stepFrames(28);  // frame 29
    EXPECT_EQ(events_.size(), 1u);
    stepFrames(1);  // frame 30 = 0.5 s
    EXPECT_EQ(events_, (std::vector<std::string>{"p.a", "p.b"}));
}

// With a total length of 0 there is no fraction of time to measure, yet both calls must run, once,
// and the sequence must end.
TEST_F(ActionTimingTest, ZeroLengthSequenceRunsOnceOnTheFirstFrame) {
    Probe* p = addProbe();
    p->runAction(Sequence::create(CallFunc::create(p, &Probe::a), CallFunc::create(p, &Probe::b),
                                  DelayTime::create(0), nullptr));
    stepFrames(1);
    EXPECT_EQ(events_, (std::vector<std::string>{"p.a", "p.b"}));
    EXPECT_EQ(p->getNumberOfRunningActions(), 0u);
    stepFrames(3);
    EXPECT_EQ(events_.size(), 2u);
}

// The scale sets the length, 60 frames. On frame 30 the move is done and the scale is halfway from
// 1 to 3. The finished parts must then keep still: the position holds and the callback does not
// fire again.
TEST_F(ActionTimingTest, SpawnLastsAsLongAsItsLongestAction) {
    Probe* p = addProbe();
    p->runAction(Spawn::create(MoveTo::create(0.5f, Vec2(100, 0)), ScaleTo::create(1.0f, 3.0f),
                               CallFunc::create(p, &Probe::a), nullptr));
    stepFrames(30);
    EXPECT_EQ(p->getPosition(), Vec2(100, 0));
    EXPECT_NEAR(p->getScale(), 2.0f, 1e-4);
    EXPECT_EQ(p->getNumberOfRunningActions(), 1u);
    stepFrames(29);
    EXPECT_EQ(p->getNumberOfRunningActions(), 1u);
    stepFrames(1);
    EXPECT_FLOAT_EQ(p->getScale(), 3.0f);
    EXPECT_EQ(p->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(count("p.a"), 1);
}

// The call waits for the longer part, the 0.5 s delay, and not for the move that ends on frame 15.
TEST_F(ActionTimingTest, SpawnInsideSequenceHandsOverOnTime) {
    Probe* p = addProbe();
    p->runAction(Sequence::create(
        Spawn::create(MoveTo::create(0.25f, Vec2(10, 0)), DelayTime::create(0.5f), nullptr),
        CallFunc::create(p, &Probe::a), nullptr));
    stepFrames(29);
    EXPECT_EQ(count("p.a"), 0);
    stepFrames(1);
    EXPECT_EQ(count("p.a"), 1);
}

TEST_F(ActionTimingTest, ScaleToStartsFromTheCurrentScale) {
    Probe* p = addProbe();
    p->setScaleX(2);
    p->setScaleY(1);
    p->runAction(ScaleTo::create(1.0f, 4.0f, 0.5f));
    stepFrames(30);
    EXPECT_NEAR(p->getScaleX(), 3.0f, 1e-4);
    EXPECT_NEAR(p->getScaleY(), 0.75f, 1e-4);
    stepFrames(30);
    EXPECT_FLOAT_EQ(p->getScaleX(), 4.0f);
    EXPECT_FLOAT_EQ(p->getScaleY(), 0.5f);
}

// Angles in degrees. halfway is the raw value at half time, not wrapped into 0 to 360.
struct TurnCase {
    const char* name;
    float from, to, halfway;
};

class RotateToTest : public ActionTimingTest, public ::testing::WithParamInterface<TurnCase> {};

// The turn is the difference brought to its shorter equivalent: from 350 to 10 is -340, taken as
// +20, so halfway is 360. The path would end at 370, but the final value is the requested 10,
// which is why the last check compares with c.to itself.
TEST_P(RotateToTest, TurnsTheShortWayAndLandsOnTheAngle) {
    const TurnCase& c = GetParam();
    Probe* p = addProbe();
    p->setRotation(c.from);
    p->runAction(RotateTo::create(1.0f, c.to));
    stepFrames(30);
    EXPECT_NEAR(p->getRotation(), c.halfway, 1e-3);
    stepFrames(30);
    EXPECT_FLOAT_EQ(p->getRotation(), c.to);
}

// In the last case 90 - 720 = -630 is the same as +90 once whole turns are dropped, so halfway is
// 720 + 45 = 765: the start keeps its own turns.
INSTANTIATE_TEST_SUITE_P(Cases, RotateToTest,
                         ::testing::Values(TurnCase{"quarter", 0, 90, 45},
                                           TurnCase{"backwards", 90, 0, 45},
                                           TurnCase{"acrossZeroUp", 350, 10, 360},
                                           TurnCase{"acrossZeroDown", 10, 350, 0},
                                           TurnCase{"threeQuartersIsMinusOne", 0, 270, -45},
                                           TurnCase{"wholeTurnsIgnored", 720, 90, 765}),
                         [](const ::testing::TestParamInfo<TurnCase>& info) {
                             // Becomes part of the test's name, so each case needs its own name,
                             // made of letters, digits or underscores.
                             return info.param.name;
                         });

// Unlike RotateTo, whole turns count here: 720 degrees are really turned, passing 30 + 360 = 390
// at half time.
TEST_F(ActionTimingTest, RotateByAddsToTheCurrentAngle) {
    Probe* p = addProbe();
    p->setRotation(30);
    p->runAction(RotateBy::create(0.5f, 720));
    stepFrames(15);
    EXPECT_NEAR(p->getRotation(), 390, 1e-3);
    stepFrames(15);
    EXPECT_NEAR(p->getRotation(), 750, 1e-3);
}

TEST_F(ActionTimingTest, JumpToHopsAndLandsOnTheTarget) {
    Probe* p = addProbe();
    p->setPosition(0, 100);
    // Two hops in 60 frames make 30 frames each, so frame 15 is the top of the first: y = 100 +
    // 40, with x a quarter of the way at 50.
    p->runAction(JumpTo::create(1.0f, Vec2(200, 100), 40, 2));
    stepFrames(15);  // the top of the first hop
    EXPECT_NEAR(p->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(p->getPositionY(), 140, 1e-3);
    stepFrames(15);  // between hops: on the ground
    EXPECT_NEAR(p->getPositionY(), 100, 1e-3);
    stepFrames(30);
    EXPECT_EQ(p->getPosition(), Vec2(200, 100));
}

TEST_F(ActionTimingTest, FadeInGoesFromTransparentToFull) {
    Probe* p = addProbe();
    p->runAction(FadeIn::create(0.5f));
    stepFrames(15);
    // Half of 255 is 127.5; the tolerance of 1 leaves room for rounding either way.
    EXPECT_NEAR(p->getOpacity(), 128, 1);
    stepFrames(15);
    EXPECT_EQ(p->getOpacity(), 255);
}

// After 29 of 30 frames the fade-to is at 200 - 100 * 29 / 30, about 103. Its end value of 100
// never shows, because the fade-out sets full opacity on the frame where the two meet.
TEST_F(ActionTimingTest, FadeToAndFadeOut) {
    Probe* p = addProbe();
    p->setOpacity(200);
    p->runAction(Sequence::create(FadeTo::create(0.5f, 100), FadeOut::create(0.5f), nullptr));
    stepFrames(15);
    EXPECT_NEAR(p->getOpacity(), 150, 1);
    stepFrames(14);
    EXPECT_NEAR(p->getOpacity(), 103, 1);
    stepFrames(1);  // the fade-to ends and the fade-out starts, from full, on the same frame
    EXPECT_EQ(p->getOpacity(), 255);
    stepFrames(15);
    EXPECT_NEAR(p->getOpacity(), 128, 1);
    stepFrames(15);
    EXPECT_EQ(p->getOpacity(), 0);
}

// A round takes 15 frames, so the calls fall on frames 15, 30 and 45; after 44 frames there are
// still two.
TEST_F(ActionTimingTest, RepeatRunsTheGivenNumberOfRounds) {
    Probe* p = addProbe();
    p->runAction(Repeat::create(
        Sequence::create(DelayTime::create(0.25f), CallFunc::create(p, &Probe::a), nullptr), 3));
    stepFrames(15);
    EXPECT_EQ(count("p.a"), 1);
    stepFrames(29);
    EXPECT_EQ(count("p.a"), 2);
    stepFrames(1);  // frame 45
    EXPECT_EQ(count("p.a"), 3);
    EXPECT_EQ(p->getNumberOfRunningActions(), 0u);
    stepFrames(30);
    EXPECT_EQ(count("p.a"), 3);
}

// Four rounds need 0.4 s, well within the 2 s step. Each round's move must start where the last
// one ended: x = 4, where restarting from the first position would give 1.
TEST_F(ActionTimingTest, RepeatCatchesUpOnALargeStep) {
    Probe* p = addProbe();
    p->runAction(Repeat::create(
        Sequence::create(CallFunc::create(p, &Probe::a), MoveBy::create(0.1f, Vec2(1, 0)), nullptr),
        4));
    stepBy(2.0f);
    EXPECT_EQ(count("p.a"), 4);
    EXPECT_NEAR(p->getPositionX(), 4, 1e-4);
    EXPECT_EQ(p->getNumberOfRunningActions(), 0u);
}

// Ten seconds hold exactly 20 rounds of 30 frames, so time lost between rounds would cost the last
// call. The looser tolerance on x allows for rounding over 600 frames.
TEST_F(ActionTimingTest, RepeatForeverKeepsGoingUntilStopped) {
    Probe* p = addProbe();
    p->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)),
                                                        CallFunc::create(p, &Probe::a), nullptr)));
    stepSeconds(10);
    EXPECT_EQ(count("p.a"), 20);
    EXPECT_NEAR(p->getPositionX(), 200, 1e-2);
    EXPECT_EQ(p->getNumberOfRunningActions(), 1u);
    p->stopAllActions();
    const Vec2 stoppedAt = p->getPosition();
    stepSeconds(2);
    EXPECT_EQ(count("p.a"), 20);
    EXPECT_EQ(p->getPosition(), stoppedAt);
    EXPECT_EQ(p->getNumberOfRunningActions(), 0u);
}

// A round of length 0 never uses up any time, so catching up as a timed round does would not end.
// It therefore runs once a frame, even in a 3 s step.
TEST_F(ActionTimingTest, RepeatForeverOfAnInstantRoundRunsOncePerFrame) {
    Probe* p = addProbe();
    p->runAction(RepeatForever::create(
        Sequence::create(CallFunc::create(p, &Probe::a), DelayTime::create(0), nullptr)));
    stepFrames(5);
    EXPECT_EQ(count("p.a"), 5);
    stepBy(3.0f);  // no burst, no hang
    EXPECT_EQ(count("p.a"), 6);
}

}  // namespace
