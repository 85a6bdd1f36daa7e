// SPDX-License-Identifier: GPL-3.0-or-later
// Sliding rows: drag, glide, ease back, and the shared tap/drag flag.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/app/Globals.h"
#include "game/menus/SlidingLayer.h"
#include "tests/support/EngineFixture.h"

namespace {

class SlidingLayerTest : public qtest::EngineFixture {
  protected:
    // A horizontal row `width` wide, running on its own scene, at rest at x.
    SlidingLayer* makeRow(float width, float x) {
        SlidingLayer* row =
            SlidingLayer::create(SlideHorizontal, engine::Size(width, 0),
                                 engine::Rect(0, 0, 1024, 155), engine::Color4B(0, 0, 0, 0));
        engine::Node* child = engine::Node::create();
        child->setContentSize(engine::Size(width, 100));
        row->addChildWithSize(child, child->getContentSize(), AlignCenter);
        row->setPosition(x, 200);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(row);
        engine::Director::getInstance()->runWithScene(scene);
        return row;
    }
    void TearDown() override {
        TAG_IS_TOUCH_ENABLED = 1;
        EngineFixture::TearDown();
    }
};

TEST_F(SlidingLayerTest, DragMovesExactlyAndFlagsTheTouch) {
    SlidingLayer* row = makeRow(2000, -500);
    stepFrames(1);
    const float x0 = row->getPositionX();
    touchDown(300, 250);
    touchMove(320, 250);
    touchMove(340, 250);
    EXPECT_FLOAT_EQ(row->getPositionX(), x0 + 40);
    EXPECT_EQ(TAG_IS_TOUCH_ENABLED, 2);
    stepFrames(1);
    EXPECT_EQ(TAG_IS_TOUCH_ENABLED, 2);  // still dragging
    touchUp(340, 250);
    stepFrames(1);
    EXPECT_EQ(TAG_IS_TOUCH_ENABLED, 1);
}

TEST_F(SlidingLayerTest, TouchWithoutMoveIsNoDrag) {
    SlidingLayer* row = makeRow(2000, -500);
    stepFrames(1);
    tap(300, 250);
    stepFrames(1);
    EXPECT_FALSE(row->getIsDragging());
    EXPECT_EQ(TAG_IS_TOUCH_ENABLED, 1);
}

// A finger that wobbles within the slop is still a tap; past it, the row catches up with the
// whole distance. The slop grows with the window.
TEST_F(SlidingLayerTest, SmallWobbleIsATapAndAPassedSlopDragsTheWholeWay) {
    struct Case {
        int width, height;
        std::vector<engine::Vec2> moves;  // finger positions after going down at (300, 250)
        bool drags;
        float moved;  // the row's displacement after the last move
    };
    const Case cases[] = {
        {1024, 768, {{303, 251}, {306, 254}, {301, 249}}, false, 0},
        {1024, 768, {{300, 259}}, false, 0},              // 9 units, across the axis
        {1024, 768, {{306, 254}, {315, 250}}, true, 15},  // passes the slop: all 15 units
        {1024, 768, {{294, 250}, {288, 250}}, true, -12},
        {1024, 768, {{306, 250}, {308, 250}, {304, 250}}, false, 0},
        {2048, 1536, {{315, 250}}, false, 0},  // 15 units on a window twice as big
        {2048, 1536, {{325, 250}}, true, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " to "
                                          << c.moves.back().x << "," << c.moves.back().y);
        useWindowSize(c.width, c.height);
        SlidingLayer* row = makeRow(3000, -500);
        stepFrames(1);
        const float x0 = row->getPositionX();
        touchDown(300, 250);
        for (const engine::Vec2& p : c.moves) {
            touchMove(p.x, p.y);
            stepFrames(1);
        }
        EXPECT_EQ(row->getIsDragging(), c.drags);
        EXPECT_EQ(TAG_IS_TOUCH_ENABLED, c.drags ? 2 : 1);
        EXPECT_NEAR(row->getPositionX() - x0, c.moved, 1e-3);
        touchUp(c.moves.back().x, c.moves.back().y);
        stepFrames(1);
        EXPECT_EQ(TAG_IS_TOUCH_ENABLED, 1);
    }
}

TEST_F(SlidingLayerTest, EasesBackByQuartersOfTheGap) {
    SlidingLayer* row = makeRow(2000, 100);
    const float expected[] = {75, 56.25f, 42.1875f};
    for (float x : expected) {
        stepFrames(1);
        EXPECT_NEAR(row->getPositionX(), x, 1e-3);
    }
}

TEST_F(SlidingLayerTest, RoundIsADeadZone) {
    SlidingLayer* row = makeRow(2000, -500);
    EXPECT_EQ(row->round(0.09f), 0);
    EXPECT_EQ(row->getEaseState(), EaseIdle);
    EXPECT_EQ(row->round(-0.09f), 0);
    EXPECT_FLOAT_EQ(row->round(0.2f), 0.2f);
    EXPECT_EQ(row->round(0), 0);
}

TEST_F(SlidingLayerTest, StacksChildrenFromTheTop) {
    SlidingLayer* layer =
        SlidingLayer::create(SlideVertical, engine::Size(300, 0), engine::Rect(0, 0, 300, 160),
                             engine::Color4B(0, 0, 0, 0));
    ASSERT_NE(layer, nullptr);  // topMargin = 160 * 0.025 = 4
    engine::Node* first = engine::Node::create();
    first->setContentSize(engine::Size(100, 100));
    layer->addChildWithSize(first, first->getContentSize(), AlignCenter);
    EXPECT_FLOAT_EQ(layer->getContentSize().height, 108);
    EXPECT_FLOAT_EQ(first->getPositionY(), 54);
    engine::Node* second = engine::Node::create();
    second->setContentSize(engine::Size(100, 50));
    layer->addChildWithSize(second, second->getContentSize(), AlignCenter);
    EXPECT_FLOAT_EQ(layer->getContentSize().height, 158);
    EXPECT_FLOAT_EQ(first->getPositionY(), 104);
    EXPECT_FLOAT_EQ(second->getPositionY(), 29);
    EXPECT_EQ(second->getTag(), 1);
}

// After a release at speed the row glides and always comes to rest inside its limits.
class ReleaseSpeedTest : public SlidingLayerTest, public ::testing::WithParamInterface<float> {};

TEST_P(ReleaseSpeedTest, GlideEndsInsideLimits) {
    SlidingLayer* row = makeRow(2000, -500);
    stepFrames(1);
    const float step = GetParam();
    float x = 500;
    touchDown(x, 250);
    for (int i = 0; i < 5; ++i) {
        x += step;
        touchMove(x, 250);
        stepFrames(1);
    }
    touchUp(x, 250);
    stepFrames(600);
    const float left = row->getPositionX();
    EXPECT_LE(left, 0.5f);
    EXPECT_GE(left + 2000, 1024 - 0.5f);
    EXPECT_EQ(TAG_IS_TOUCH_ENABLED, 1);
}

INSTANTIATE_TEST_SUITE_P(Speeds, ReleaseSpeedTest,
                         ::testing::Values(-120.0f, -40.0f, -5.0f, 5.0f, 40.0f, 120.0f));

TEST_F(SlidingLayerTest, NarrowRowEasesBackInsideTheWindow) {
    SlidingLayer* row = makeRow(600, 700);  // right edge 276 past the window
    stepFrames(300);
    EXPECT_LE(row->getPositionX() + 600, 1024 + 0.5f);
    EXPECT_GE(row->getPositionX(), -0.5f);
    row->setPositionX(-200);
    stepFrames(300);
    EXPECT_GE(row->getPositionX(), -0.5f);
}

TEST_F(SlidingLayerTest, OneFrameDragMeasuresFromWhereTheTouchBegan) {
    SlidingLayer* row = makeRow(3000, -1000);
    stepFrames(1);
    // An earlier drag far to the left, then rest.
    drag(engine::Vec2(800, 250), engine::Vec2(200, 250), 6);
    stepSeconds(5);
    const float before = row->getPositionX();
    // A new drag of 20 units within one frame: its release speed is half of that, not a
    // jump from where the last drag left off.
    touchDown(500, 250);
    touchMove(520, 250);
    stepFrames(1);
    touchUp(520, 250);
    EXPECT_NEAR(row->getVelocity(), 10.0f, 1e-3);
    EXPECT_NEAR(row->getPositionX(), before + 20, 1e-3);
}

TEST_F(SlidingLayerTest, CancelledDragEndsLikeARelease) {
    SlidingLayer* row = makeRow(2000, -500);
    stepFrames(1);
    touchDown(300, 250);
    touchMove(340, 250);
    stepFrames(1);
    touchCancel(340, 250);
    stepFrames(1);
    EXPECT_FALSE(row->getIsDragging());
    EXPECT_EQ(TAG_IS_TOUCH_ENABLED, 1);
}

}  // namespace
