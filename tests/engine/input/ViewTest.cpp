// SPDX-License-Identifier: GPL-3.0-or-later
// Host touches to window touches: the y flip, finger ids, and events the View must drop.
#include "engine/director/View.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "tests/engine/input/RecordingLayer.h"
#include "tests/support/EngineFixture.h"

using engine::Touch;
using engine::Vec2;
using engine::View;
using qtest::Journal;
using qtest::RecordingLayer;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Feeds host touch arrays into the shared View and checks what a recording layer, registered with
// the touch dispatcher, gets to see. The layer writes lines such as "R began 1" into a journal,
// while its callbacks keep Touch pointers or locations for closer checks. SetUp fixes the window
// at 800 by 600, so an expected y is 600 minus the host's y. A finger takes a slot on begin and
// must give it back on end or cancel, which the tests follow through the active touch count.
class ViewTest : public qtest::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        useWindowSize(800, 600);
        recorder = RecordingLayer::create("R", journal);
        // Tests compare these pointers but never follow them, because the touches have ended by
        // the time they are read. Cancels have no callback here and show up only in the journal.
        recorder->onBegan = [this](Touch* t) { seen.push_back(t); };
        recorder->onMoved = [this](Touch* t) { seen.push_back(t); };
        recorder->onEnded = [this](Touch* t) { seen.push_back(t); };
        engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(
            recorder, 0, engine::TouchSwallowing::PassOn);
    }
    // Taking the handler as a member pointer lets one helper serve begin, move, end and cancel.
    // The single finger is wrapped in arrays of length one, matching the count passed.
    static void send(void (View::*handler)(int, const int[], const float[], const float[]), int id,
                     float x, float y) {
        const int ids[] = {id};
        const float xs[] = {x};
        const float ys[] = {y};
        (View::shared().*handler)(1, ids, xs, ys);
    }
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    RecordingLayer* recorder = nullptr;
    std::vector<Touch*> seen;
};

TEST_F(ViewTest, FlipsHostYAndKeepsStartAndPrevious) {
    Vec2 began, previous, start, location, inView;
    recorder->onMoved = [&](Touch* t) {
        previous = t->getPreviousLocation();
        start = t->getStartLocation();
        location = t->getLocation();
        inView = t->getLocationInView();
    };
    recorder->onBegan = [&](Touch* t) { began = t->getLocation(); };

    send(&View::handleTouchesBegin, 0, 100, 50);  // host: 50 down from the top
    send(&View::handleTouchesMove, 0, 110, 80);
    send(&View::handleTouchesMove, 0, 130, 90);

    EXPECT_EQ(began, Vec2(100, 550));
    EXPECT_EQ(start, Vec2(100, 550));
    // Two moves are needed to tell previous from start: previous is the first move's place, 600 -
    // 80 = 520, while start stays at 550.
    EXPECT_EQ(previous, Vec2(110, 520));
    EXPECT_EQ(location, Vec2(130, 510));
    // The in-view location keeps the host's downward axis, so y stays 90 here while getLocation
    // gives 510.
    EXPECT_EQ(inView, Vec2(130, 90));
}

TEST_F(ViewTest, EventsForFingersThatAreNotDownDoNothing) {
    send(&View::handleTouchesMove, 4, 1, 1);
    send(&View::handleTouchesEnd, 4, 1, 1);
    send(&View::handleTouchesCancel, 4, 1, 1);
    tap(5, 5, 1);
    send(&View::handleTouchesEnd, 1, 5, 5);  // the second release of the same finger

    EXPECT_THAT(*journal, ElementsAre("R began 1", "R ended 1"));
    EXPECT_EQ(View::shared().getActiveTouchCount(), 0);
}

TEST_F(ViewTest, EachFingerKeepsItsOwnTouch) {
    const int ids[] = {3, 7};
    const float xs[] = {10, 20};
    const float ys[] = {10, 20};
    // Entries at the same index belong together, so this one call puts finger 3 at (10, 10) and
    // finger 7 at (20, 20).
    View::shared().handleTouchesBegin(2, ids, xs, ys);
    send(&View::handleTouchesBegin, 7, 99, 99);  // already down: no second touch
    send(&View::handleTouchesMove, 7, 25, 25);
    send(&View::handleTouchesEnd, 3, 10, 10);
    EXPECT_EQ(View::shared().getActiveTouchCount(), 1);
    send(&View::handleTouchesEnd, 7, 25, 25);

    EXPECT_THAT(*journal,
                ElementsAre("R began 3", "R began 7", "R moved 7", "R ended 3", "R ended 7"));
    // An assert rather than an expect, since the lines below index up to seen[4].
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_EQ(seen[1], seen[2]);  // finger 7 is one Touch from begin to end
    EXPECT_EQ(seen[0], seen[3]);
    EXPECT_EQ(seen[1], seen[4]);
}

TEST_F(ViewTest, TracksTenFingersAndIgnoresAnEleventh) {
    for (int id = 0; id < View::kMaxTouches + 1; ++id) send(&View::handleTouchesBegin, id, 1, 1);
    EXPECT_EQ(View::shared().getActiveTouchCount(), View::kMaxTouches);
    // Ids start at 0, so the id equal to kMaxTouches is the eleventh finger. It got no slot, and
    // its release must leave no journal line.
    send(&View::handleTouchesEnd, View::kMaxTouches, 1, 1);
    EXPECT_EQ(journal->size(), size_t(View::kMaxTouches));  // ten begins, no end
    // A freed slot takes a new finger.
    send(&View::handleTouchesEnd, 0, 1, 1);
    // An id well above the slot count must work too: ids name fingers and are not slot indexes.
    send(&View::handleTouchesBegin, 42, 1, 1);
    EXPECT_EQ(journal->back(), "R began 42");
}

TEST_F(ViewTest, CancelAllTouchesCancelsEveryFingerDown) {
    send(&View::handleTouchesBegin, 1, 1, 1);
    send(&View::handleTouchesBegin, 2, 2, 2);
    journal->clear();
    View::shared().cancelAllTouches();
    EXPECT_THAT(*journal, ElementsAre("R cancelled 1", "R cancelled 2"));
    EXPECT_EQ(View::shared().getActiveTouchCount(), 0);
    journal->clear();
    // The host may still report the release of a finger that was cancelled, and that must stay
    // silent.
    send(&View::handleTouchesEnd, 1, 1, 1);
    EXPECT_THAT(*journal, IsEmpty());
}

TEST_F(ViewTest, MalformedEventsAreIgnored) {
    const int ids[] = {1};
    const float xs[] = {1};
    View::shared().handleTouchesBegin(1, ids, xs, nullptr);
    // The arrays are valid in this call and the next, so the count alone is the reason to drop
    // them.
    View::shared().handleTouchesBegin(0, ids, xs, xs);
    View::shared().handleTouchesBegin(-3, ids, xs, xs);
    EXPECT_THAT(*journal, IsEmpty());
    EXPECT_EQ(View::shared().getActiveTouchCount(), 0);
}

// A coordinate that is no finite number, in either axis, at each stage of a finger's life.
// Whatever arrives, no touch ever carries a non-finite location, and the finger still ends.
TEST_F(ViewTest, NonFiniteCoordinatesNeverReachTheGame) {
    const float bad[] = {std::nanf(""), INFINITY, -INFINITY};
    std::vector<Vec2> locations;
    auto record = [&](Touch* t) { locations.push_back(t->getLocation()); };
    recorder->onBegan = record;
    recorder->onMoved = record;
    recorder->onEnded = record;
    for (float b : bad) {
        for (bool inX : {true, false}) {
            SCOPED_TRACE(std::to_string(b) + (inX ? " in x" : " in y"));
            // Only one axis is bad per round, giving for example (NaN, 30) and then (40, NaN), so
            // a check of x alone would not pass.
            const float x = inX ? b : 40, y = inX ? 30 : b;
            journal->clear();
            locations.clear();

            send(&View::handleTouchesBegin, 1, x, y);  // dropped
            // The dropped begin must not take a slot, or the good begin for the same id would
            // count as already down and write nothing.
            EXPECT_EQ(View::shared().getActiveTouchCount(), 0);
            send(&View::handleTouchesBegin, 1, 40, 30);
            send(&View::handleTouchesMove, 1, x, y);  // skipped
            send(&View::handleTouchesMove, 1, 50, 35);
            send(&View::handleTouchesEnd, 1, x, y);  // ends, where the finger last was
            EXPECT_THAT(*journal, ElementsAre("R began 1", "R moved 1", "R ended 1"));
            // The flip gives 600 - 30 = 570 and 600 - 35 = 565. The end repeats the last good move
            // instead of its own bad place.
            EXPECT_THAT(locations, ElementsAre(Vec2(40, 570), Vec2(50, 565), Vec2(50, 565)));

            send(&View::handleTouchesBegin, 2, 10, 10);
            journal->clear();
            send(&View::handleTouchesCancel, 2, x, y);
            EXPECT_THAT(*journal, ElementsAre("R cancelled 2"));
            EXPECT_EQ(View::shared().getActiveTouchCount(), 0);
        }
    }
}

}  // namespace
