// SPDX-License-Identifier: GPL-3.0-or-later
// Touch routing: priority order, swallowing, claims, registration rules and changes made
// from inside a callback.
#include "engine/input/TouchDispatcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "tests/engine/input/RecordingLayer.h"
#include "tests/support/EngineFixture.h"

using engine::Touch;
using qtest::Journal;
using qtest::RecordingLayer;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The tests here put no layer into a scene. The dispatcher works from its own lists, so
// registering is all a layer needs to be served.
class TouchDispatcherTest : public qtest::EngineFixture {
  protected:
    engine::TouchDispatcher& dispatcher() {
        return *engine::Director::getInstance()->getTouchDispatcher();
    }
    // The layer is autoreleased, so register it before stepping a frame. From then on the
    // dispatcher keeps it alive.
    RecordingLayer* layer(const std::string& name) { return RecordingLayer::create(name, journal); }
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

TEST_F(TouchDispatcherTest, TargetedByPriorityLaterFirstAmongEqualsThenStandard) {
    RecordingLayer* a = layer("A");
    RecordingLayer* b = layer("B");
    RecordingLayer* c = layer("C");
    RecordingLayer* d = layer("D");
    RecordingLayer* s = layer("S");
    // The order of registration differs from the order of service on purpose. B leads with -5, C
    // goes before A because it joined later at the same 0, and D follows with 5. S joined second
    // with priority 0 and still comes after D, since standard delegates wait for all targeted
    // ones.
    dispatcher().addTargetedDelegate(a, 0, engine::TouchSwallowing::PassOn);
    dispatcher().addStandardDelegate(s, 0);
    dispatcher().addTargetedDelegate(b, -5, engine::TouchSwallowing::PassOn);
    dispatcher().addTargetedDelegate(c, 0, engine::TouchSwallowing::PassOn);
    dispatcher().addTargetedDelegate(d, 5, engine::TouchSwallowing::PassOn);

    touchDown(10, 10);
    touchMove(20, 20);
    touchUp(20, 20);

    EXPECT_THAT(*journal, ElementsAre("B began 0", "C began 0", "A began 0", "D began 0",
                                      "S touchesBegan 0", "B moved 0", "C moved 0", "A moved 0",
                                      "D moved 0", "S touchesMoved 0", "B ended 0", "C ended 0",
                                      "A ended 0", "D ended 0", "S touchesEnded 0"));
}

// The later layers miss the touch only when the first one both claims and swallows. Either one
// alone lets it through.
struct SwallowCase {
    const char* name;
    bool firstClaims;
    bool firstSwallows;
    bool laterReached;
};

class SwallowTest : public TouchDispatcherTest,
                    public ::testing::WithParamInterface<SwallowCase> {};

TEST_P(SwallowTest, OnlyAClaimingSwallowerStopsTheTouch) {
    const SwallowCase& c = GetParam();
    RecordingLayer* first = layer("F");
    RecordingLayer* later = layer("L");
    RecordingLayer* standard = layer("S");
    first->claims = [&](Touch*) { return c.firstClaims; };
    // Priority -1 puts F ahead of L, so its answer decides whether L and S see the touch at all.
    dispatcher().addTargetedDelegate(
        first, -1,
        c.firstSwallows ? engine::TouchSwallowing::Swallow : engine::TouchSwallowing::PassOn);
    dispatcher().addTargetedDelegate(later, 0, engine::TouchSwallowing::PassOn);
    dispatcher().addStandardDelegate(standard, 0);

    tap(5, 5);

    Journal expected = {"F began 0"};
    if (c.laterReached) {
        expected.insert(expected.end(), {"L began 0", "S touchesBegan 0"});
        // F hears of the end only if it claimed the touch, and then before L because of its
        // priority. When it declines, the journal reads F began, L began, S touchesBegan, L ended,
        // S touchesEnded.
        if (c.firstClaims)
            expected.push_back("F ended 0");
        expected.insert(expected.end(), {"L ended 0", "S touchesEnded 0"});
    } else {
        expected.push_back("F ended 0");
    }
    EXPECT_EQ(*journal, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SwallowTest,
                         ::testing::Values(SwallowCase{"claimsAndSwallows", true, true, false},
                                           SwallowCase{"swallowsButDeclines", false, true, true},
                                           SwallowCase{"claimsWithoutSwallowing", true, false,
                                                       true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchDispatcherTest, OnlyTheClaimerGetsMovesAndEnd) {
    RecordingLayer* taker = layer("T");
    RecordingLayer* decliner = layer("D");
    decliner->claims = [](Touch*) { return false; };
    dispatcher().addTargetedDelegate(taker, 0, engine::TouchSwallowing::PassOn);
    // The decliner is registered last but asked first because of its -1. It sees the began call
    // and nothing later, while T gets the move and the cancel.
    dispatcher().addTargetedDelegate(decliner, -1, engine::TouchSwallowing::PassOn);

    touchDown(1, 1);
    touchMove(2, 2);
    touchCancel(2, 2);

    EXPECT_THAT(*journal, ElementsAre("D began 0", "T began 0", "T moved 0", "T cancelled 0"));
}

TEST_F(TouchDispatcherTest, StandardDelegatesGetTheUnswallowedTouchesInOneCall) {
    RecordingLayer* left = layer("L");
    RecordingLayer* standard = layer("S");
    // Of the three fingers below only the one at 100 is under 512, so L claims and swallows finger
    // 1 and declines 2 and 3.
    left->claims = [](Touch* t) { return t->getLocation().x < 512; };
    dispatcher().addTargetedDelegate(left, 0, engine::TouchSwallowing::Swallow);
    dispatcher().addStandardDelegate(standard, 0);

    // Three fingers in one host event, y in the host's top-down coordinates.
    const int ids[] = {1, 2, 3};
    const float xs[] = {100, 600, 700};
    const float ys[] = {100, 100, 100};
    // Goes straight to the view, since a single event must carry all three fingers. The arrays run
    // in parallel, and the count must match their length.
    engine::View::shared().handleTouchesBegin(3, ids, xs, ys);
    engine::View::shared().handleTouchesEnd(3, ids, xs, ys);

    // L is asked about each finger in turn before S gets its one call with the remaining two. At
    // the end L hears only of finger 1, the one it claimed.
    EXPECT_THAT(*journal, ElementsAre("L began 1", "L began 2", "L began 3", "S touchesBegan 2 3",
                                      "L ended 1", "S touchesEnded 2 3"));
}

TEST_F(TouchDispatcherTest, RegisteringAgainUpdatesInsteadOfDoubling) {
    RecordingLayer* a = layer("A");
    RecordingLayer* b = layer("B");
    dispatcher().addTargetedDelegate(a, 0, engine::TouchSwallowing::PassOn);
    dispatcher().addTargetedDelegate(b, 1, engine::TouchSwallowing::PassOn);
    // A moves behind B and now swallows: B gets the touch first, A once, nobody after A.
    dispatcher().addTargetedDelegate(a, 2, engine::TouchSwallowing::Swallow);
    // The standard list is separate from the targeted one, so A may be in both, but the second
    // call here must not add another entry. A's standard entry stays silent in the tap because its
    // targeted one swallows.
    dispatcher().addStandardDelegate(a, 0);
    dispatcher().addStandardDelegate(a, 0);

    EXPECT_EQ(dispatcher().getTargetedCount(), 2u);
    EXPECT_EQ(dispatcher().getStandardCount(), 1u);
    tap(5, 5);
    EXPECT_THAT(*journal, ElementsAre("B began 0", "A began 0", "B ended 0", "A ended 0"));
}

TEST_F(TouchDispatcherTest, ChangesDuringAnEventWaitForItsEnd) {
    RecordingLayer* a = layer("A");
    RecordingLayer* doomed = layer("X");
    RecordingLayer* newcomer = layer("N");
    // X has priority 5 and comes after A, so it is removed before its turn in the same event and
    // must not get even the began call.
    dispatcher().addTargetedDelegate(doomed, 5, engine::TouchSwallowing::PassOn);
    dispatcher().addTargetedDelegate(a, 0, engine::TouchSwallowing::PassOn);
    a->onBegan = [&](Touch*) {
        dispatcher().addTargetedDelegate(newcomer, -10, engine::TouchSwallowing::PassOn);
        dispatcher().removeDelegate(doomed);
        // The layers see the outcome at once, though the lists change after the event.
        EXPECT_TRUE(dispatcher().isTargetedDelegate(newcomer));
        EXPECT_FALSE(dispatcher().isTargetedDelegate(doomed));
        // Two entries were there, one is added and one removed, so the count is 2 with A and the
        // newcomer.
        EXPECT_EQ(dispatcher().getTargetedCount(), 2u);
    };

    touchDown(1, 1);
    EXPECT_EQ(dispatcher().getTargetedCount(), 2u);
    touchUp(1, 1);
    // The hook would otherwise register and remove again during the second tap.
    a->onBegan = nullptr;
    // The last argument is the touch id, which sets this tap's lines apart from those of touch 0.
    tap(1, 1, 1);

    // The newcomer joined after the first touch began, so it never claimed it.
    EXPECT_THAT(*journal, ElementsAre("A began 0", "A ended 0", "N began 1", "A began 1",
                                      "N ended 1", "A ended 1"));
}

TEST_F(TouchDispatcherTest, RemovedDelegateGetsNothingMoreForItsClaims) {
    RecordingLayer* a = layer("A");
    RecordingLayer* b = layer("B");
    dispatcher().addTargetedDelegate(a, 0, engine::TouchSwallowing::PassOn);
    dispatcher().addTargetedDelegate(b, 1, engine::TouchSwallowing::PassOn);
    // Both layers claimed both fingers, and the end event serves finger 1 to A and B before it
    // turns to finger 2. By then A has removed itself and B has removed everyone, so finger 2 ends
    // without a line.
    a->onEnded = [&](Touch*) { dispatcher().removeDelegate(a); };
    b->onEnded = [&](Touch*) { dispatcher().removeAllDelegates(); };

    const int ids[] = {1, 2};
    const float xs[] = {10, 20};
    const float ys[] = {10, 20};
    engine::View::shared().handleTouchesBegin(2, ids, xs, ys);
    engine::View::shared().handleTouchesEnd(2, ids, xs, ys);

    // A leaves on its first end and B takes everyone with it on its first end.
    EXPECT_THAT(*journal, ElementsAre("A began 1", "B began 1", "A began 2", "B began 2",
                                      "A ended 1", "B ended 1"));
    EXPECT_EQ(dispatcher().getTargetedCount(), 0u);
}

TEST_F(TouchDispatcherTest, DelegateLivesThroughACallThatDropsIt) {
    const int64_t before = engine::Ref::getLiveCount();
    bool destroyed = false;
    {
        RecordingLayer* a = layer("A");
        a->destroyed = &destroyed;
        dispatcher().addTargetedDelegate(a, 0, engine::TouchSwallowing::Swallow);
        // The closure holds a plain pointer to the layer, which does not keep it alive. It is also
        // stored in the layer, so the dispatcher must hold on until the call returns.
        a->onEnded = [this, a](Touch*) {
            dispatcher().removeDelegate(a);
            a->name = "still here";  // ASan: the layer must not be gone yet
        };
        stepFrames(1);  // the pool lets go: the dispatcher is the only owner now
    }
    tap(3, 3);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(engine::Ref::getLiveCount(), before);
}

TEST_F(TouchDispatcherTest, CancellingEveryTouchFromACallbackIsSafe) {
    RecordingLayer* a = layer("A");
    RecordingLayer* b = layer("B");
    dispatcher().addTargetedDelegate(a, 0, engine::TouchSwallowing::PassOn);
    dispatcher().addTargetedDelegate(b, 1, engine::TouchSwallowing::PassOn);
    // The cancel arrives while the touch is still being handed out. B still gets its began call
    // for it, but the move and the lift that follow reach nobody.
    a->onBegan = [](Touch*) { engine::View::shared().cancelAllTouches(); };

    touchDown(1, 1);
    touchMove(2, 2);
    touchUp(2, 2);
    // A new finger may reuse the old touch's memory; no stale claim may pick it up.
    a->onBegan = nullptr;
    // B now declines, so a "B ended 5" line could only come from a claim left over from the first
    // touch.
    b->claims = [](Touch*) { return false; };
    tap(4, 4, 5);

    EXPECT_EQ(engine::View::shared().getActiveTouchCount(), 0);
    EXPECT_THAT(*journal,
                ElementsAre("A began 0", "B began 0", "A began 5", "B began 5", "A ended 5"));
}

TEST_F(TouchDispatcherTest, SwitchedOffDispatchDeliversNothing) {
    RecordingLayer* a = layer("A");
    dispatcher().addTargetedDelegate(a, 0, engine::TouchSwallowing::Swallow);
    // A stays registered, so the empty journal is due to the switch alone.
    dispatcher().setDispatchEvents(false);
    tap(1, 1);
    dispatcher().setDispatchEvents(true);
    EXPECT_THAT(*journal, IsEmpty());
}

}  // namespace
