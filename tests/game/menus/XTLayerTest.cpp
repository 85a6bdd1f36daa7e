// SPDX-License-Identifier: GPL-3.0-or-later
// Gesture recognition as a table of touch sequences with timings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "game/menus/XTLayer.h"
#include "tests/support/EngineFixture.h"

namespace {

// Records the gestures a layer reports, as text.
class GestureProbe : public XTLayer {
  public:
    // Autoreleased, so both tests add the probe to a scene before they step the first frame, then
    // read `events` through the plain pointer.
    static GestureProbe* create() {
        auto* probe = new GestureProbe();
        probe->init();
        probe->setTouchEnabled(true);
        probe->autorelease();
        return probe;
    }
    // Kept in the order of the calls, with each raw touch end mixed in as "ended" among the
    // gestures.
    std::vector<std::string> events;

    void xtTapGesture(engine::Vec2 p) override { add("tap", p); }
    void xtDoubleTapGesture(engine::Vec2 p) override { add("double", p); }
    void xtLongTapGesture(engine::Vec2 p) override { add("long", p); }
    void xtSwipeGesture(XTTouchDirection d, float distance, float speed) override {
        // Indexed by the direction's enum value, so the words must stay in the order of
        // XTTouchDirection.
        static const char* names[] = {"right", "left", "down", "up"};
        char text[96];
        // Rounding keeps the expected texts short: 400 units in 200 ms reads "swipe right 400
        // 2.00", the speed being in units per millisecond.
        std::snprintf(text, sizeof text, "swipe %s %.0f %.2f", names[d], distance, speed);
        events.push_back(text);
    }
    void xtTouchesEnded(engine::Vec2) override { events.push_back("ended"); }

  private:
    void add(const char* name, engine::Vec2 p) {
        char text[64];
        std::snprintf(text, sizeof text, "%s %.0f,%.0f", name, p.x, p.y);
        events.push_back(text);
    }
};

// One finger: down at `from`, optionally moved to `to` half-way, lifted at `to` after `ms`,
// then `gapMs` before the next finger.
struct Stroke {
    engine::Vec2 from, to;
    int ms;
    int gapMs;
};

// One row of the table. `name` becomes part of the test's name, so it has to be unique and free of
// spaces and punctuation; an empty `expected` means that no gesture may be reported.
struct GestureCase {
    const char* name;
    std::vector<Stroke> strokes;
    std::vector<std::string> expected;  // after 0.5 s of quiet
};

class XTLayerTest : public qtest::EngineFixture,
                    public ::testing::WithParamInterface<GestureCase> {};

// Milliseconds to frames at 60 per second, rounded to the nearest by the added 500: 100 ms gives
// 6500 / 1000 = 6 frames, 50 ms gives 3, and a gap of 0 gives none.
int frames(int ms) {
    return (ms * 60 + 500) / 1000;
}

TEST_P(XTLayerTest, RecognisesGesture) {
    GestureProbe* probe = GestureProbe::create();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(probe);
    engine::Director::getInstance()->runWithScene(scene);
    stepFrames(1);

    for (const Stroke& s : GetParam().strokes) {
        touchDown(s.from.x, s.from.y);
        const bool moves = s.from != s.to;
        // The move falls in the middle of the stroke and the remaining frames follow it, so an odd
        // count loses nothing: 50 ms is 3 frames, 1 before and 2 after.
        const int half = frames(s.ms) / 2;
        stepFrames(half);
        if (moves)
            touchMove(s.to.x, s.to.y);
        stepFrames(frames(s.ms) - half);
        touchUp(s.to.x, s.to.y);
        stepFrames(frames(s.gapMs));
    }
    // Half a second without touches lets a gesture that is reported late arrive before the list is
    // compared.
    stepFrames(30);
    std::vector<std::string> gestures;
    for (const std::string& e : probe->events) {
        if (e != "ended")
            gestures.push_back(e);
    }
    // Whole lists are compared, so an extra gesture fails the case just as a missing one does.
    EXPECT_EQ(gestures, GetParam().expected);
    // Every touch end reports the raw end, after any gesture of the same event.
    EXPECT_EQ(std::count(probe->events.begin(), probe->events.end(), "ended"),
              long(GetParam().strokes.size()));
}

const engine::Vec2 kA(100, 300);

// Several rows differ in one respect to pin a limit: the same 400 units are a swipe in 200 ms and
// nothing in 600 ms. The second tap of a double tap, and the place moved to in a long tap, give
// the reported position.
INSTANTIATE_TEST_SUITE_P(
    Table, XTLayerTest,
    ::testing::Values(
        GestureCase{"singleTap", {{kA, kA, 100, 0}}, {"tap 100,300"}},
        GestureCase{"doubleTap",
                    {{kA, kA, 100, 100}, {engine::Vec2(110, 310), engine::Vec2(110, 310), 100, 0}},
                    {"double 110,310"}},
        GestureCase{
            "tripleTapIsNothing", {{kA, kA, 50, 50}, {kA, kA, 50, 50}, {kA, kA, 50, 0}}, {}},
        GestureCase{"movedTapIsNothing", {{kA, engine::Vec2(130, 310), 300, 0}}, {}},
        GestureCase{"swipeRight", {{kA, engine::Vec2(500, 310), 200, 0}}, {"swipe right 400 2.00"}},
        GestureCase{"slowSwipeIsNothing", {{kA, engine::Vec2(500, 310), 600, 0}}, {}},
        GestureCase{"swipeDown",
                    {{engine::Vec2(500, 600), engine::Vec2(510, 200), 200, 0}},
                    {"swipe down 400 2.00"}},
        GestureCase{"longTap", {{kA, kA, 2500, 0}}, {"long 100,300"}},
        GestureCase{
            "longTapWhileMoving", {{kA, engine::Vec2(120, 300), 2500, 0}}, {"long 120,300"}}),
    [](const ::testing::TestParamInfo<GestureCase>& info) { return info.param.name; });

TEST_F(XTLayerTest, ExactlyThirtyPercentIsNoSwipe) {
    // 30 % of 1000 units exactly: the swipe test is strictly greater.
    useWindowSize(1000, 768);
    GestureProbe* probe = GestureProbe::create();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(probe);
    engine::Director::getInstance()->runWithScene(scene);
    stepFrames(1);
    touchDown(100, 300);
    // 6 frames are 0.1 s, so 300 units make 3 units per millisecond, faster than the table's
    // accepted swipes. Only the distance, 400 - 100 = 300, can be what rules the swipe out.
    stepFrames(6);
    touchMove(400, 300);
    touchUp(400, 300);
    stepFrames(30);
    for (const std::string& e : probe->events) EXPECT_EQ(e.find("swipe"), std::string::npos) << e;
}

}  // namespace
