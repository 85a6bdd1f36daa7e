// SPDX-License-Identifier: GPL-3.0-or-later
// Frames are drawn only when something seen changed: every drawn property marks the frame when
// it really changes, a setter given the value it holds marks nothing, and a skipped frame
// leaves the last picture, which is still the right one.
#include <gtest/gtest.h>

#include <functional>

#include "engine/actions/MoveTo.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Two pictures of the test assets that differ in size and look.
const char* const kPicture = "Play.png";
const char* const kOtherPicture = "Sound on.png";
const char* const kFont = "SWEETASCANDY.TTF";

struct Stage {
    Scene* scene = nullptr;
    LayerColor* sheet = nullptr;
    Sprite* sprite = nullptr;
    Sprite* other = nullptr;
    LabelTTF* label = nullptr;
    Ptr<Node> kept;
};

class DirtyFrameTest : public qtest::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        setDrawing(true);
        stage_.scene = Scene::create();
        stage_.sheet = LayerColor::create(Color4B(20, 40, 60, 255), 300, 200);
        stage_.sprite = Sprite::create(kPicture);
        stage_.other = Sprite::create(kOtherPicture);
        stage_.label = LabelTTF::create("Apple", kFont, 30);
        ASSERT_TRUE(stage_.sprite && stage_.other && stage_.label);
        stage_.sprite->setPosition(400, 300);
        stage_.other->setPosition(600, 300);
        stage_.label->setPosition(500, 600);
        stage_.scene->addChild(stage_.sheet);
        stage_.scene->addChild(stage_.sprite, 1);
        stage_.scene->addChild(stage_.other, 2);
        stage_.scene->addChild(stage_.label, 3);
        director()->runWithScene(stage_.scene);
        settle();
    }

    static Director* director() { return Director::getInstance(); }

    // Frames until one goes by without drawing (the scene has entered and is drawn).
    void settle() {
        for (int i = 0; i < 10; ++i) {
            const unsigned long before = director()->getDrawnFrameCount();
            stepFrames(1);
            if (director()->getDrawnFrameCount() == before)
                return;
        }
        FAIL() << "the stage never settled";
    }

    // Frames drawn during the next `frames` frames.
    unsigned long drawsIn(int frames) {
        const unsigned long before = director()->getDrawnFrameCount();
        stepFrames(frames);
        return director()->getDrawnFrameCount() - before;
    }

    Stage stage_;
};

// Changes ---------------------------------------------------------------------

// What doing the change a second time does.
enum class Again { SameValue, ChangesAgain };

struct Change {
    const char* name;
    std::function<void(Stage&)> apply;
    Again again = Again::SameValue;
};

class ChangeTest : public DirtyFrameTest, public ::testing::WithParamInterface<Change> {};

TEST_P(ChangeTest, DrawsOneFrameAndIsStillAgain) {
    ASSERT_EQ(drawsIn(30), 0u) << "a still stage draws nothing";
    GetParam().apply(stage_);
    EXPECT_EQ(drawsIn(1), 1u) << "the change is drawn in the next frame";
    EXPECT_EQ(drawsIn(30), 0u) << "and then the stage is still again";
}

INSTANTIATE_TEST_SUITE_P(
    EveryDrawnProperty, ChangeTest,
    ::testing::Values(
        Change{"position", [](Stage& s) { s.sprite->setPosition(401, 300); }},
        Change{"positionY", [](Stage& s) { s.sprite->setPositionY(299); }},
        Change{"scale", [](Stage& s) { s.sprite->setScale(0.5f); }},
        Change{"scaleX", [](Stage& s) { s.sprite->setScaleX(2); }},
        Change{"scaleY", [](Stage& s) { s.sprite->setScaleY(-1); }},
        Change{"rotation", [](Stage& s) { s.sprite->setRotation(10); }},
        Change{"anchor", [](Stage& s) { s.sprite->setAnchorPoint(Vec2(0, 0)); }},
        Change{"ignoreAnchor", [](Stage& s) { s.sprite->setIgnoreAnchorPointForPosition(true); }},
        Change{"contentSize", [](Stage& s) { s.sheet->setContentSize(Size(10, 10)); }},
        Change{"visibility", [](Stage& s) { s.sprite->setVisible(false); }},
        Change{"opacity", [](Stage& s) { s.sprite->setOpacity(128); }},
        Change{"colour", [](Stage& s) { s.sprite->setColor(Color3B(255, 0, 0)); }},
        Change{"fill", [](Stage& s) { s.sheet->setFillColor(Color4B(1, 2, 3, 255)); }},
        Change{"zOrder", [](Stage& s) { s.sprite->setZOrder(5); }},
        Change{"reorder", [](Stage& s) { s.scene->reorderChild(s.other, 1); }},
        Change{"addChild", [](Stage& s) { s.scene->addChild(Sprite::create(kPicture)); },
               Again::ChangesAgain},
        Change{"addToChild",
               [](Stage& s) { s.sprite->addChild(Sprite::create(kOtherPicture), -1); },
               Again::ChangesAgain},
        // Kept alive by the test, so removing it a second time is removing nothing.
        Change{"removeChild",
               [](Stage& s) {
                   s.kept = s.other;
                   s.other->removeFromParent();
               }},
        Change{"texture",
               [](Stage& s) { s.sprite->setTexture(TextureCache::shared().addImage(kOtherPicture)); }},
        Change{"textureFile", [](Stage& s) { s.sprite->setTextureFile(kOtherPicture); }},
        Change{"textureRect", [](Stage& s) { s.sprite->setTextureRect(Rect(0, 0, 10, 10)); }},
        Change{"flipX", [](Stage& s) { s.sprite->setFlipX(true); }},
        Change{"flipY", [](Stage& s) { s.sprite->setFlipY(true); }},
        Change{"text", [](Stage& s) { s.label->setString("Pear"); }},
        Change{"fontSize", [](Stage& s) { s.label->setFontSize(40); }},
        Change{"clearColour",
               [](Stage&) { Director::getInstance()->setClearColor(Color4B(9, 9, 9, 255)); }},
        Change{"surfaceSize", [](Stage&) { View::shared().setFrameSize(1000, 700); }},
        Change{"surfaceRecreated", [](Stage&) { Director::getInstance()->restoreDrawingState(); },
               Again::ChangesAgain},
        Change{"sceneSwap",
               [](Stage&) { Director::getInstance()->replaceScene(Scene::create()); },
               Again::ChangesAgain},
        Change{"backFromBackground",
               [](Stage&) {
                   Director::getInstance()->stopAnimation();
                   Director::getInstance()->startAnimation();
               },
               Again::ChangesAgain}),
    [](const ::testing::TestParamInfo<Change>& info) { return info.param.name; });

TEST_P(ChangeTest, DoneAgainDrawsOnlyWhenItChangesSomethingAgain) {
    GetParam().apply(stage_);
    settle();
    GetParam().apply(stage_);
    // A setter given the value it already holds marks nothing; a new child, a reorder, a new
    // scene or surface is a change each time.
    EXPECT_EQ(drawsIn(5), GetParam().again == Again::ChangesAgain ? 1u : 0u);
}

// Settling ---------------------------------------------------------------------

TEST_F(DirtyFrameTest, AnActionDrawsWhileItMovesAndNothingOnceDone) {
    stage_.sprite->runAction(MoveTo::create(0.5f, Vec2(700, 300)));
    EXPECT_EQ(drawsIn(30), 30u);  // half a second of movement, a frame each
    stepFrames(2);                // the last step lands on the target
    EXPECT_EQ(drawsIn(120), 0u);
    EXPECT_EQ(stage_.sprite->getPosition(), Vec2(700, 300));
}

TEST_F(DirtyFrameTest, ACreepOfFractionsOfAPixelIsDrawnWhenItAddsUpAndWhenItStops) {
    // A row easing to rest moves by ever smaller fractions of a pixel: those frames are not
    // drawn one by one, but what they add up to is, and so is the place where it stops.
    const float step = 1.0f / 1000;
    const int frames = 200;
    unsigned long draws = 0;
    for (int i = 1; i <= frames; ++i) {
        stage_.sprite->setPositionX(400 + step * float(i));
        draws += drawsIn(1);
    }
    const float moved = step * frames;  // a fifth of a pixel
    EXPECT_LT(draws, unsigned(frames / 4)) << "each thousandth was drawn by itself";
    EXPECT_GE(draws, unsigned(moved * 64)) << "what they add up to was never drawn";
    drawsIn(2);

    // One step too small to show by itself: the frame that made it is not drawn, the next
    // one, with nothing moving, shows exactly where the sprite rests.
    stage_.other->setPositionX(stage_.other->getPositionX() + step);
    EXPECT_EQ(drawsIn(1), 0u);
    EXPECT_EQ(drawsIn(1), 1u);
    EXPECT_EQ(drawsIn(30), 0u);
    std::vector<uint8_t> shown, fresh;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer()->readPixels(shown, w, h));
    director()->drawScene();
    ASSERT_TRUE(renderer()->readPixels(fresh, w, h));
    EXPECT_TRUE(shown == fresh);
}

TEST_F(DirtyFrameTest, ASkippedFrameLeavesTheRightPicture) {
    // The sheet is dark blue at the bottom left; turning it red must show once drawn, and
    // frames skipped afterwards must not lose it.
    uint8_t before[4];
    ASSERT_TRUE(pixelAt(10, 10, before));
    EXPECT_EQ(before[2], 60);
    stage_.sheet->setFillColor(Color4B(200, 0, 0, 255));
    stepFrames(1);
    stepFrames(20);  // skipped
    uint8_t after[4];
    ASSERT_TRUE(pixelAt(10, 10, after));
    EXPECT_EQ(after[0], 200);
    EXPECT_EQ(after[2], 0);
}

TEST_F(DirtyFrameTest, DrawingSwitchedBackOnDrawsWhatChangedMeanwhile) {
    setDrawing(false);
    stage_.sheet->setFillColor(Color4B(0, 200, 0, 255));
    EXPECT_EQ(drawsIn(3), 0u);
    setDrawing(true);
    EXPECT_EQ(drawsIn(3), 1u);
    uint8_t rgba[4];
    ASSERT_TRUE(pixelAt(10, 10, rgba));
    EXPECT_EQ(rgba[1], 200);
}

TEST_F(DirtyFrameTest, TheEveryFramePolicyDrawsEveryFrame) {
    director()->setDrawPolicy(DrawPolicy::EveryFrame);
    EXPECT_EQ(drawsIn(10), 10u);
    director()->setDrawPolicy(DrawPolicy::WhenChanged);
    EXPECT_EQ(drawsIn(10), 1u);
}

TEST_F(DirtyFrameTest, DrawSceneOnDemandDrawsAStillStage) {
    const unsigned long before = director()->getDrawnFrameCount();
    director()->drawScene();
    EXPECT_EQ(director()->getDrawnFrameCount(), before + 1);
    EXPECT_EQ(drawsIn(5), 0u);
}

}  // namespace
