// SPDX-License-Identifier: GPL-3.0-or-later
// The rectangles a frame draws again: grown by the rounding margin, hidden under covers drawn
// after them, merged, joined over what is costly to clip, grown over what cannot be clipped,
// and the whole frame past the share.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/director/FrameDamage.h"

using namespace engine;

namespace {

// Fills a FrameDamage with boxes and covers and checks the rectangles that finish() gives back for
// a 1024 x 768 window. Each DamageCase works on a fresh object through its callback, then one
// parameterised test finishes it and checks the count, the whole-frame flag and the window's
// bounds. The order of calls in a callback is not the drawing order: that is the number passed
// along with a box or cover. A separate test checks the limit on how many rectangles may come out.
const Size kWindow(1024, 768);
// kLeft ends at x = 150 and kRight starts at 600, so a case with both that expects one rectangle
// needs something between them to join them.
const Rect kLeft(100, 100, 50, 50);
const Rect kRight(600, 100, 50, 50);

struct DamageCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::function<void(FrameDamage&)> add;
    size_t rects;  // 1 with whole = true for the whole frame
    bool whole;
};

class FrameDamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(FrameDamageTest, GivesTheRectanglesToDraw) {
    FrameDamage damage(kWindow);
    GetParam().add(damage);
    // With a limit of 0.6, the 900 x 700 box of pastTheShareIsWhole (630,000 of 786,432 square px,
    // about 0.80) gives the whole frame.
    const std::vector<Rect> rects = damage.finish(0.6f);
    EXPECT_EQ(rects.size(), GetParam().rects);
    EXPECT_EQ(damage.isWhole(), GetParam().whole);
    for (const Rect& r : rects) {
        EXPECT_GE(r.getMinX(), 0);
        EXPECT_GE(r.getMinY(), 0);
        EXPECT_LE(r.getMaxX(), kWindow.width);
        EXPECT_LE(r.getMaxY(), kWindow.height);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameDamageTest,
    ::testing::Values(DamageCase{"nothing", [](FrameDamage&) {}, 0, false},
                      DamageCase{"twoApart",
                                 [](FrameDamage& d) {
                                     d.add(kLeft, 1);
                                     d.add(kRight, 2);
                                 },
                                 2, false},
                      DamageCase{"overlappingMerge",
                                 [](FrameDamage& d) {
                                     d.add(kLeft, 1);
                                     // Shares the square from 120 to 150 on both axes with kLeft.
                                     d.add(Rect(120, 120, 50, 50), 2);
                                 },
                                 1, false},
                      DamageCase{"offTheWindow",
                                 [](FrameDamage& d) { d.add(Rect(-500, -500, 40, 40), 1); }, 0,
                                 false},
                      DamageCase{"underACoverDrawnAfter",
                                 [](FrameDamage& d) {
                                     d.add(kLeft, 1);
                                     // The cover holds kLeft entirely and its number 2 is above
                                     // the box's 1, so nothing of the box is left to draw.
                                     d.addCover(Rect(0, 0, 400, 400), 2);
                                 },
                                 0, false},
                      DamageCase{"aCoverDrawnBeforeHidesNothing",
                                 [](FrameDamage& d) {
                                     d.add(kLeft, 3);
                                     d.addCover(Rect(0, 0, 400, 400), 2);
                                 },
                                 1, false},
                      DamageCase{"whatARemovedNodeLeftIsNeverHidden",
                                 [](FrameDamage& d) {
                                     // Same geometry as the covered case above, but kUncovered
                                     // takes the place of a drawing number, so the cover must not
                                     // swallow the box.
                                     d.add(kLeft, FrameDamage::kUncovered);
                                     d.addCover(Rect(0, 0, 400, 400), 2);
                                 },
                                 1, false},
                      DamageCase{"joinedOverACostlyBox",
                                 [](FrameDamage& d) {
                                     d.add(kLeft, 1);
                                     d.add(kRight, 2);
                                     // Spans x 120 to 640 and y 110 to 130, so it cuts into both
                                     // boxes, which come back as one rectangle instead of two.
                                     d.addCostly(Rect(120, 110, 520, 20));
                                 },
                                 1, false},
                      // The left rectangle grows over the upright bar, then over the flat one,
                      // which reaches the right rectangle: one.
                      DamageCase{"grownOverUnclippableBoxesInTurn",
                                 [](FrameDamage& d) {
                                     d.add(kLeft, 1);
                                     d.add(kRight, 2);
                                     // The flat box is added before the upright one, though it is
                                     // only reached through it: kLeft grows to y = 340 over the
                                     // upright bar and only then meets the flat one at y 300 to
                                     // 320. A single pass in the order of adding would stop too
                                     // early.
                                     d.addUnclippable(Rect(140, 300, 520, 20));
                                     d.addUnclippable(Rect(140, 140, 20, 200));
                                 },
                                 1, false},
                      DamageCase{"anUnclippableBoxElsewhereChangesNothing",
                                 [](FrameDamage& d) {
                                     d.add(kLeft, 1);
                                     d.add(kRight, 2);
                                     d.addUnclippable(Rect(300, 500, 100, 100));
                                 },
                                 2, false},
                      DamageCase{"pastTheShareIsWhole",
                                 [](FrameDamage& d) { d.add(Rect(0, 0, 900, 700), 1); }, 1, true},
                      DamageCase{"notFiniteIsWhole",
                                 [](FrameDamage& d) { d.add(Rect(0, 0, 1.0f / 0.0f, 5), 1); }, 1,
                                 true},
                      DamageCase{"askedWhole", [](FrameDamage& d) { d.addWhole(); }, 1, true}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST(FrameDamage, ManyScatteredBoxesBecomeAtMostEightCoveringThemAll) {
    FrameDamage damage(kWindow);
    std::vector<Rect> boxes;
    for (int i = 0; i < 30; ++i) {
        // Ten columns 100 px apart in three rows 250 px apart: box 0 is at (20, 20), box 29 at
        // (920, 520).
        boxes.push_back(Rect(float(20 + (i % 10) * 100), float(20 + (i / 10) * 250), 10, 10));
        damage.add(boxes.back(), i);
    }
    // One rectangle around all thirty boxes would be 910 x 510, about 0.59 of the window, so a
    // limit of 0.99 leaves room for merging without falling back to the whole frame.
    const std::vector<Rect> rects = damage.finish(0.99f);
    EXPECT_LE(rects.size(), FrameDamage::kMaxRects);
    // Merging may join boxes in whatever way it likes, but each box must still lie entirely within
    // a single rectangle.
    for (const Rect& box : boxes) {
        bool inside = false;
        for (const Rect& r : rects)
            inside = inside || (r.getMinX() <= box.getMinX() && r.getMinY() <= box.getMinY() &&
                                r.getMaxX() >= box.getMaxX() && r.getMaxY() >= box.getMaxY());
        EXPECT_TRUE(inside) << box.getMinX() << "," << box.getMinY();
    }
}

}  // namespace
