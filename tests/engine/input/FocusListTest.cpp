// SPDX-License-Identifier: GPL-3.0-or-later
// Which targets a screen offers, in which orders, and where a tap reaches them.
#include "engine/input/FocusList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "tests/engine/input/FocusScreen.h"
#include "tests/support/EngineFixture.h"

using engine::FocusAction;
using engine::FocusDirection;
using engine::FocusList;
using engine::Rect;
using qtest::FocusScreen;
using qtest::Journal;

namespace {

// A named rectangle for the layout tables, as x, y, width and height with y growing upwards. The
// names carry the expectations: the tests turn nodes back into names, so a failure prints a
// readable order and not pointers.
struct Box {
    const char* name;
    Rect box;
};

// Fixture for the list by itself, with no FocusManager involved. screen() puts the boxes on a
// running scene, collect() gathers the targets into a fresh list, and names() reads that list back
// in its present order. Tests with menu items build their scene by hand, because screen() adds
// plain nodes.
class FocusListTest : public qtest::EngineFixture {
  protected:
    // The offered order is the order of `boxes`, which the reading and direction cases count on.
    // The screen joins the scene and the scene goes to the Director before the frame is stepped.
    FocusScreen* screen(const std::vector<Box>& boxes) {
        FocusScreen* s = FocusScreen::create(journal);
        for (const Box& b : boxes) s->addNode(b.name, b.box);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(s);
        engine::Director::getInstance()->runWithScene(scene);
        stepFrames(1);
        return s;
    }
    // The window and the provider are set before the screen adds its targets, so the list has both
    // while it fills. Changes to the screen belong before this call, as in SkipTest.
    FocusList collect(FocusScreen* s) {
        FocusList list;
        list.setWindow(windowSize());
        list.setProvider(s);
        s->collectFocusTargets(list);
        return list;
    }
    std::vector<std::string> names(FocusScreen* s, const FocusList& list) {
        std::vector<std::string> out;
        for (const auto& t : list.getTargets()) out.push_back(s->nameOf(t.node.get()));
        return out;
    }
    // Shared between the test and its screens, so a press recorded by a screen can be read here.
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

// Reading order ------------------------------------------------------------

struct ReadingCase {
    // Becomes the end of the test's name, so it must be unique in the suite and hold letters,
    // digits or underscores.
    const char* name;
    std::vector<Box> boxes;  // offered in this order
    std::vector<std::string> expected;
};

class ReadingOrderTest : public FocusListTest, public ::testing::WithParamInterface<ReadingCase> {};

// The list is collected in the offered order and sorted afterwards, so the expected names come
// from the sort and not from the way the boxes were written down.
TEST_P(ReadingOrderTest, LinesTopDownEachLeftToRight) {
    FocusScreen* s = screen(GetParam().boxes);
    FocusList list = collect(s);
    list.sortInReadingOrder();
    EXPECT_EQ(names(s, list), GetParam().expected);
}

// In the grid the boxes at y 500 come before those at y 100, and x decides within a line: 100,
// 400, 700 gives A, B, C. In the ragged line, 470 to 570 and 500 to 600 overlap by 70 of 100, so
// both count as one line. On the title shape "play" is offered first and is the largest, yet comes
// last because it lies lowest.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ReadingOrderTest,
    ::testing::Values(
        ReadingCase{"GridOfferedShuffled",
                    {{"E", Rect(400, 100, 100, 100)},
                     {"A", Rect(100, 500, 100, 100)},
                     {"F", Rect(700, 100, 100, 100)},
                     {"C", Rect(700, 500, 100, 100)},
                     {"D", Rect(100, 100, 100, 100)},
                     {"B", Rect(400, 500, 100, 100)}},
                    {"A", "B", "C", "D", "E", "F"}},
        // A button a little lower than its neighbour still reads on the same line.
        ReadingCase{"RaggedLine",
                    {{"right", Rect(600, 470, 100, 100)},
                     {"left", Rect(100, 500, 100, 100)},
                     {"below", Rect(100, 200, 100, 100)}},
                    {"left", "right", "below"}},
        // The title screen's shape: three small buttons at the top, the big one low right.
        ReadingCase{"TopRowThenLowButton",
                    {{"play", Rect(750, 60, 200, 140)},
                     {"sound", Rect(60, 670, 80, 80)},
                     {"share1", Rect(575, 670, 80, 80)},
                     {"share2", Rect(675, 670, 80, 80)}},
                    {"sound", "share1", "share2", "play"}},
        ReadingCase{"OneTarget", {{"only", Rect(10, 10, 50, 50)}}, {"only"}}),
    [](const ::testing::TestParamInfo<ReadingCase>& info) { return info.param.name; });

// Spatial moves --------------------------------------------------------------

struct DirectionCase {
    const char* from;
    FocusDirection direction;
    const char* expected;  // "" for none
};

// Indexes the table by the enum's integer value, so kNames must keep the order of FocusDirection
// and have an entry for each value used. The result goes into test names, not into the checks.
const char* directionName(FocusDirection d) {
    static const char* const kNames[] = {"Left", "Right", "Up", "Down"};
    return kNames[int(d)];
}

class DirectionTest : public FocusListTest, public ::testing::WithParamInterface<DirectionCase> {};

// A 3 x 3 grid with its centre missing, and a far button up right.
const std::vector<Box> kGrid = {
    {"NW", Rect(100, 500, 100, 80)}, {"N", Rect(400, 500, 100, 80)},
    {"NE", Rect(700, 500, 100, 80)}, {"W", Rect(100, 300, 100, 80)},
    {"E", Rect(700, 300, 100, 80)},  {"SW", Rect(100, 100, 100, 80)},
    {"S", Rect(400, 100, 100, 80)},  {"SE", Rect(700, 100, 100, 80)},
    {"far", Rect(900, 680, 60, 60)},
};

// The start is looked up by name because indexInDirection works on positions in the list. The list
// is not sorted here first, so the order of kGrid is the order the moves see.
TEST_P(DirectionTest, NearestInThatDirection) {
    FocusScreen* s = screen(kGrid);
    FocusList list = collect(s);
    int from = -1;
    for (int i = 0; i < list.size(); ++i) {
        if (s->nameOf(list.at(i).node.get()) == GetParam().from)
            from = i;
    }
    // Stops a misspelt start name here, before -1 is used as an index.
    ASSERT_GE(from, 0);
    const int to = list.indexInDirection(from, GetParam().direction);
    // A negative index means no target that way. It becomes the empty string of the table, and
    // at() is not called with it.
    EXPECT_EQ(to < 0 ? std::string() : s->nameOf(list.at(to).node.get()), GetParam().expected);
}

// From W's centre (150, 340), N and S are both about 361 away and E is 600; N is the one expected.
// From "far" (930, 710), NE is 180 sideways but 170 down, while E is 180 sideways and 370 down.
// The line wraps follow kGrid's order: NE stands just before W, SW just after E, and nothing
// before NW. Down has no such wrap: "far" follows SE in the list, yet SE gives none.
INSTANTIATE_TEST_SUITE_P(
    Grid, DirectionTest,
    ::testing::Values(DirectionCase{"W", FocusDirection::Right, "N"},  // nearest in the cone
                      DirectionCase{"W", FocusDirection::Up, "NW"},
                      DirectionCase{"W", FocusDirection::Down, "SW"},
                      // Nothing to the left: back to the end of the line above.
                      DirectionCase{"W", FocusDirection::Left, "NE"},
                      DirectionCase{"NW", FocusDirection::Left, ""},
                      DirectionCase{"E", FocusDirection::Right, "SW"},  // on to the next line
                      DirectionCase{"N", FocusDirection::Down, "S"},
                      DirectionCase{"S", FocusDirection::Up, "N"},
                      DirectionCase{"NE", FocusDirection::Up, "far"},
                      DirectionCase{"NE", FocusDirection::Right, "far"},
                      DirectionCase{"SE", FocusDirection::Right, "far"},  // anywhere on that side
                      DirectionCase{"SE", FocusDirection::Down, ""},
                      DirectionCase{"NW", FocusDirection::Right, "N"},
                      DirectionCase{"far", FocusDirection::Down, "E"},  // NE is off the cone
                      DirectionCase{"N", FocusDirection::Right, "NE"}),
    [](const ::testing::TestParamInfo<DirectionCase>& info) {
        // Gives names such as "WRight". They stay unique as long as no start and direction pair is
        // listed twice.
        return std::string(info.param.from) + directionName(info.param.direction);
    });

// Skipping -------------------------------------------------------------------

struct SkipCase {
    const char* name;
    // Gets the screen, its menu item and its plain node, and alters them once the scene is
    // running.
    std::function<void(FocusScreen*, engine::MenuItem*, engine::Node*)> change;
    bool itemKept;
    bool nodeKept;
};

class SkipTest : public FocusListTest, public ::testing::WithParamInterface<SkipCase> {};

// One menu item and one plain node stand side by side, so each case shows whether a change drops
// both kinds of target or just one.
TEST_P(SkipTest, OnlyWhatAFingerCouldReachNow) {
    FocusScreen* s = FocusScreen::create(journal);
    engine::MenuItem* item = s->addItem("item", Rect(100, 100, 100, 100));
    engine::Node* node = s->addNode("node", Rect(500, 100, 100, 100));
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(s);
    engine::Director::getInstance()->runWithScene(scene);
    stepFrames(1);
    // No frame runs between the change and the collecting, so the list has to judge the nodes as
    // they are now. It also keeps a node that was autoreleased in the change alive for indexOf
    // below.
    GetParam().change(s, item, node);

    const FocusList list = collect(s);
    // indexOf gives a negative number for a node that is not in the list.
    EXPECT_EQ(list.indexOf(item) >= 0, GetParam().itemKept);
    EXPECT_EQ(list.indexOf(node) >= 0, GetParam().nodeKept);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SkipTest,
    ::testing::Values(SkipCase{"Unchanged", [](FocusScreen*, engine::MenuItem*, engine::Node*) {},
                               true, true},
                      SkipCase{"Hidden",
                               [](FocusScreen*, engine::MenuItem* i, engine::Node* n) {
                                   i->setVisible(false);
                                   n->setVisible(false);
                               },
                               false, false},
                      SkipCase{"ParentHidden",
                               [](FocusScreen* s, engine::MenuItem*, engine::Node*) {
                                   // Neither target's own visible flag changes, so the flags of
                                   // the parents have to count as well.
                                   s->setVisible(false);
                               },
                               false, false},
                      SkipCase{"ItemDisabled",
                               [](FocusScreen*, engine::MenuItem* i, engine::Node*) {
                                   i->setEnabled(false);
                               },
                               false, true},
                      SkipCase{"MenuDisabled",
                               [](FocusScreen* s, engine::MenuItem*, engine::Node*) {
                                   // The item itself stays enabled; it goes because its menu no
                                   // longer takes the tap. The plain node does not depend on the
                                   // menu and stays.
                                   s->menu->setEnabled(false);
                               },
                               false, true},
                      SkipCase{"MenuTouchOff",
                               [](FocusScreen* s, engine::MenuItem*, engine::Node*) {
                                   s->menu->setTouchEnabled(false);
                               },
                               false, true},
                      SkipCase{"ShrunkToNothing",
                               [](FocusScreen*, engine::MenuItem* i, engine::Node* n) {
                                   // Still visible and enabled, but with no area left to touch.
                                   i->setScale(0);
                                   n->setScale(0);
                               },
                               false, false},
                      SkipCase{"NotANumber",
                               [](FocusScreen*, engine::MenuItem*, engine::Node* n) {
                                   // Comparisons with NaN are false, so a test for "outside the
                                   // window" alone would let this node through.
                                   n->setPosition(std::nanf(""), 100);
                               },
                               true, false},
                      SkipCase{"OffTheWindow",
                               [](FocusScreen*, engine::MenuItem* i, engine::Node* n) {
                                   i->setPosition(-200, 100);
                                   n->setPosition(1100, 100);
                               },
                               false, false},
                      // Its middle over the edge (a balloon rising out): no place for the ring; its
                      // middle still inside: kept.
                      SkipCase{"MiddleOverTheEdge",
                               [](FocusScreen*, engine::MenuItem* i, engine::Node* n) {
                                   i->setPosition(-40, 100);  // centre outside, right half inside
                                   n->setPosition(960, 100);  // left part with its middle inside
                               },
                               false, true},
                      SkipCase{"FadedToNothing",
                               [](FocusScreen*, engine::MenuItem* i, engine::Node*) {
                                   i->setOpacity(0);
                               },
                               false, true},
                      SkipCase{"OffTheWindowButScrollable",
                               [](FocusScreen* s, engine::MenuItem*, engine::Node* n) {
                                   // The same place that drops the node in OffTheWindow. The
                                   // scrollable mark alone makes the difference, since such a
                                   // target can be brought into view.
                                   n->setPosition(1100, 100);
                                   s->extras[0].scrollable = true;
                               },
                               true, true},
                      SkipCase{"RemovedFromTheScreen",
                               [](FocusScreen*, engine::MenuItem* i, engine::Node* n) {
                                   // The parent's reference goes with removeFromParent, so without
                                   // this one the node could be freed while the test still holds
                                   // its pointer. autorelease then hands the extra reference back.
                                   n->retain();  // off the stage, alive until the frame's end
                                   n->removeFromParent();
                                   n->autorelease();
                                   i->setEnabled(true);
                               },
                               true, false}),
    [](const ::testing::TestParamInfo<SkipCase>& info) { return info.param.name; });

// Tap points -----------------------------------------------------------------

TEST_F(FocusListTest, TapPointIsTheCentreUnlessAnEarlierTargetCoversIt) {
    // "under" covers x 100 to 300 and "over" x 200 to 400, so "over" can be reached only to the
    // right of x 300.
    FocusScreen* s = FocusScreen::create(journal);
    // "under" comes first in the menu, so it takes taps where the two overlap.
    engine::MenuItem* under = s->addItem("under", Rect(100, 100, 200, 200));
    engine::MenuItem* over = s->addItem("over", Rect(200, 150, 200, 100));
    engine::MenuItem* apart = s->addItem("apart", Rect(600, 100, 100, 100));
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(s);
    engine::Director::getInstance()->runWithScene(scene);
    stepFrames(1);
    const FocusList list = collect(s);

    EXPECT_EQ(list.tapPoint(list.indexOf(apart)), engine::Vec2(650, 150));
    // This centre lies on the left edge of "over" too, but "under" comes first in the menu and
    // keeps its own centre.
    EXPECT_EQ(list.tapPoint(list.indexOf(under)), engine::Vec2(200, 200));
    // The centre of "over" is (300, 200), right on the edge of "under", which takes the tap there.
    // The point must therefore move away from the centre.
    const engine::Vec2 p = list.tapPoint(list.indexOf(over));
    EXPECT_TRUE(Rect(200, 150, 200, 100).containsPoint(p));
    EXPECT_FALSE(Rect(100, 100, 200, 200).containsPoint(p)) << p.x << "," << p.y;

    // A finger at the centre of "over" presses "under"; at the tap point, "over".
    tap(300, 200);
    // Real taps check the list's answer against the touch handling itself, and the journal's order
    // tells the two presses apart.
    tap(p);
    EXPECT_THAT(*journal, ::testing::ElementsAre("pressed under", "pressed over"));
}

// The box runs from x -100 to 100, so its centre falls exactly on the window's left edge at x 0.
// It has to count as a target still, or indexOf would have no index to give.
TEST_F(FocusListTest, TapPointOfATargetHalfOutOfTheWindowLiesInside) {
    FocusScreen* s = FocusScreen::create(journal);
    engine::MenuItem* edge = s->addItem("edge", Rect(-100, 300, 200, 100));
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(s);
    engine::Director::getInstance()->runWithScene(scene);
    stepFrames(1);
    const FocusList list = collect(s);
    const engine::Vec2 p = list.tapPoint(list.indexOf(edge));
    EXPECT_GE(p.x, 0);
    // The range check above looks at the left edge alone; the press shows that the whole point
    // reaches the item.
    tap(p);
    EXPECT_THAT(*journal, ::testing::ElementsAre("pressed edge"));
}

}  // namespace
