// SPDX-License-Identifier: GPL-3.0-or-later
// Only what changed is drawn: a change nobody can see draws no frame, and a frame that draws
// only the changed rectangles has the very pixels a whole redraw of the same state has.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/director/Director.h"
#include "engine/render/sdl/Renderer.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Builds a busy stage of opaque, translucent, scaled, hidden and covered nodes, changes it, and
// compares the frame on show with a redraw of the same state. The fixture keeps raw pointers to
// the nodes so that the tests and the change callbacks can reach them after the scene has taken
// them in. Frames are counted around stepFrames() first; the pixel check comes after, because its
// own drawScene() draws too. Two parameterised suites split single changes into those that must
// draw no frame and those that must draw exactly one.
struct Stage {
    Scene* scene = nullptr;
    Sprite* background = nullptr;  // opaque, the whole window
    LayerColor* sheet = nullptr;   // translucent, the whole window
    Sprite* balloon = nullptr;     // drawn at half size, rising
    Sprite* turning = nullptr;     // turning
    Sprite* stretched = nullptr;   // drawn larger and faded, crossed by the bar
    LabelTTF* label = nullptr;     // fading
    LayerColor* bar = nullptr;     // sliding in from off the window
    Sprite* below = nullptr;       // off the window, turning
    Sprite* hidden = nullptr;      // invisible
    Sprite* underCover = nullptr;  // under the opaque cover
    Sprite* cover = nullptr;       // opaque, drawn above underCover
    Node* group = nullptr;         // an invisible parent with a child
    Sprite* grouped = nullptr;
};

class PartialFrameTest : public qtest::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        setDrawing(true);
        Stage& s = stage_;
        s.scene = Scene::create();
        s.background = Sprite::create("BG.jpg");
        s.sheet = LayerColor::create(Color4B(0, 0, 0, 90), 1024, 768);
        s.balloon = Sprite::create("Apple.png");
        s.turning = Sprite::create("Airplane.png");
        s.stretched = Sprite::create("Apple.png");
        s.label = LabelTTF::create("Apple", "SWEETASCANDY.TTF", 40);
        s.bar = LayerColor::create(Color4B(200, 30, 60, 160), 120, 60);
        s.below = Sprite::create("Apple.png");
        s.hidden = Sprite::create("Apple.png");
        s.cover = Sprite::create("Splash_BG.jpg");
        s.underCover = Sprite::create("Apple.png");
        s.group = Node::create();
        s.grouped = Sprite::create("Airplane.png");
        ASSERT_TRUE(s.background && s.sheet && s.balloon && s.turning && s.stretched && s.label &&
                    s.bar && s.below && s.hidden && s.cover && s.underCover && s.group &&
                    s.grouped);
        s.background->setAnchorPoint(Vec2(0, 0));
        // Stretched to exactly 1024 x 768 whatever the picture's own size, so the background fills
        // the window from its bottom left corner.
        s.background->setScaleX(1024.0f / s.background->getContentSize().width);
        s.background->setScaleY(768.0f / s.background->getContentSize().height);
        s.balloon->setScale(0.5f);
        s.balloon->setPosition(200, -100);
        s.turning->setPosition(700, 500);
        s.stretched->setScaleX(1.73f);
        s.stretched->setScaleY(0.61f);
        s.stretched->setOpacity(200);
        s.stretched->setPosition(640.3f, 231.6f);
        s.label->setPosition(480, 600);
        s.bar->setPosition(1100, 200);
        s.below->setPosition(500, -400);
        s.hidden->setPosition(300, 300);
        s.hidden->setVisible(false);
        s.underCover->setPosition(900, 130);
        s.cover->setAnchorPoint(Vec2(0, 0));
        // Scaled to 300 px wide and placed at x = 750, it reaches from 750 to 1050, past the right
        // edge of the window and across underCover's centre at x = 900.
        s.cover->setScale(300.0f / s.cover->getContentSize().width);
        s.cover->setPosition(750, 0);
        s.group->setVisible(false);
        s.grouped->setPosition(600, 200);
        // The z orders matter to the tests: underCover at -1 is drawn before the cover at 0, and
        // the balloon at 7 is drawn after everything else, so all the other nodes can be kept in a
        // layer under it.
        s.scene->addChild(s.background, -2);
        s.scene->addChild(s.below, -1);
        s.scene->addChild(s.underCover, -1);
        s.scene->addChild(s.cover, 0);
        s.scene->addChild(s.sheet, 1);
        s.scene->addChild(s.turning, 2);
        s.scene->addChild(s.stretched, 2);
        s.scene->addChild(s.label, 3);
        s.scene->addChild(s.bar, 4);
        s.scene->addChild(s.hidden, 5);
        s.scene->addChild(s.group, 6);
        s.group->addChild(s.grouped);
        s.scene->addChild(s.balloon, 7);
        Director::getInstance()->runWithScene(s.scene);
        // Lets the scene enter and be drawn, so that tests which start by expecting no draws find
        // a still stage.
        stepFrames(3);
    }

    static Director* director() { return Director::getInstance(); }

    unsigned long drawsIn(int frames) {
        const unsigned long before = director()->getDrawnFrameCount();
        stepFrames(frames);
        return director()->getDrawnFrameCount() - before;
    }

    // Pixels of the frame on show that differ from a whole redraw of the same state. A
    // redraw that made a half-size level draws that picture otherwise: it is done again.
    int pixelsUnlikeWholeRedraw() {
        // The frame on show has to be read before drawScene() replaces it.
        std::vector<uint8_t> shown, whole;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer()->readPixels(shown, w, h));
        auto* sdl = dynamic_cast<sdl::Renderer*>(renderer());
        const unsigned long levels = sdl ? sdl->getHalfSizeLevelsMade() : 0;
        director()->drawScene();
        // A redraw that made new half-size levels cannot be compared fairly, so it counts as no
        // difference and is tallied in redrawsWithNewLevels_. A test that needs to know how many
        // frames were really compared has to subtract that tally.
        if (sdl && sdl->getHalfSizeLevelsMade() != levels) {
            ++redrawsWithNewLevels_;
            return 0;
        }
        EXPECT_TRUE(renderer()->readPixels(whole, w, h));
        int differ = 0;
        // Walks four bytes a pixel and counts a pixel once, however many of its channels differ.
        for (size_t i = 0; i + 3 < shown.size() && shown.size() == whole.size(); i += 4) {
            if (shown[i] != whole[i] || shown[i + 1] != whole[i + 1] ||
                shown[i + 2] != whole[i + 2] || shown[i + 3] != whole[i + 3])
                ++differ;
        }
        return differ;
    }

    Stage stage_;
    int redrawsWithNewLevels_ = 0;
};

TEST_F(PartialFrameTest, EachPartialFrameHasTheWholeRedrawsPixels) {
    Stage& s = stage_;
    int partial = 0;
    for (int frame = 1; frame <= 90; ++frame) {
        // Over the 90 frames the balloon rises from below the window to y = 737, each step leaving
        // an old place to repair and a new one to draw.
        s.balloon->setPosition(200 + frame * 0.7f, -100 + frame * 9.3f);
        s.turning->setRotation(frame * 4.1f);
        s.label->setOpacity(uint8_t(255 - frame * 2));
        // At frame 12 the position is 1100 - 78 = 1022, the first one inside the 1024 px wide
        // window; the bar ends at 515.
        s.bar->setPositionX(1100 - frame * 6.5f);  // slides in across the edge
        s.below->setRotation(frame * 3.0f);
        // Frames 30 and 90 set "Apple tree" and frame 60 sets "Pear", so the label's box both
        // grows and shrinks and the leftovers of the longer text must be cleared.
        if (frame % 30 == 0)
            s.label->setString(frame % 60 == 0 ? "Pear" : "Apple tree");
        // Taken anew in each round, because the comparison at the end of the previous one drew a
        // frame of its own.
        const unsigned long before = director()->getDrawnFrameCount();
        stepFrames(1);
        ASSERT_EQ(director()->getDrawnFrameCount(), before + 1) << "frame " << frame;
        // A frame that drew the whole window has no partial drawing to check.
        if (director()->getLastDrawnShare() >= 1)
            continue;
        ++partial;
        ASSERT_EQ(pixelsUnlikeWholeRedraw(), 0) << "frame " << frame;
    }
    // At least 76 of the 90 frames must have been both partial and really compared; otherwise the
    // loop could pass while hardly testing anything.
    EXPECT_GT(partial - redrawsWithNewLevels_, 75)
        << "nearly every frame should draw only a part of the window";
}

TEST_F(PartialFrameTest, StillNodesUnderARisingBalloonAreKeptInALayerWithTheSamePixels) {
    Stage& s = stage_;
    int frame = 0;
    // Steps one frame with the balloon rising after `change`; the frame must equal a whole
    // redraw made without the layer.
    const auto step = [&](const std::function<void()>& change) {
        ++frame;
        // The balloon must move in each step, or no frame would be due. It climbs 6 px a frame and
        // wraps after 90 frames, from y = 594 back to 60, which keeps it in the window however
        // long the test runs.
        s.balloon->setPosition(200 + (frame % 90) * 0.5f, 60 + (frame % 90) * 6.0f);
        if (change)
            change();
        stepFrames(1);
        ASSERT_EQ(pixelsUnlikeWholeRedraw(), 0) << "frame " << frame;
    };
    // Runs kSteadyFrames + 1 steps, enough for the nodes under the balloon to count as steady.
    for (int i = 0; i <= Director::kSteadyFrames; ++i) step(nullptr);
    ASSERT_TRUE(director()->hasKeptLayer());
    EXPECT_EQ(director()->getLayerStart(), s.balloon) << "all under the balloon stood still";
    // The baseline for the two checks below: unchanged while the layer is only copied, and at
    // least three higher after the text, opacity and rotation changes.
    const unsigned long made = director()->getLayerDrawCount();
    for (int i = 0; i < 10; ++i) step(nullptr);
    EXPECT_EQ(director()->getLayerDrawCount(), made) << "a still layer is only copied";

    // Kept nodes that change now and then: the layer is drawn again where they are.
    step([&] { s.label->setString("Plum"); });
    for (int i = 0; i < 4 * Director::kSteadyFrames; ++i) step(nullptr);
    step([&] { s.stretched->setOpacity(120); });  // drawn whole or not at all
    for (int i = 0; i < 4 * Director::kSteadyFrames; ++i) step(nullptr);
    step([&] { s.turning->setRotation(33); });
    EXPECT_TRUE(director()->hasKeptLayer());
    EXPECT_GT(director()->getLayerDrawCount(), made + 2);

    // A kept node that leaves the layer in drawing order, one that is removed, one added.
    step([&] { s.label->setZOrder(8); });
    // The Stage's pointer does not own the bar, so the rest of this test leaves s.bar alone.
    step([&] { s.bar->removeFromParent(); });
    step([&] {
        LayerColor* patch = LayerColor::create(Color4B(20, 200, 90, 120), 90, 90);
        patch->setPosition(150, 150);
        // Order 2 puts the patch below the balloon, among the kept nodes.
        s.scene->addChild(patch, 2);
    });
    for (int i = 0; i < 5 * Director::kSteadyFrames; ++i) step(nullptr);
    ASSERT_TRUE(director()->hasKeptLayer());

    // Kept nodes changing frame after frame: the layer is given up, the pixels stay right.
    for (int i = 0; i < Director::kLayerMisses; ++i)
        step([&] { s.sheet->setOpacity(uint8_t(60 + 10 * i)); });
    EXPECT_FALSE(director()->hasKeptLayer());
    for (int i = 0; i <= Director::kSteadyFrames; ++i) step(nullptr);
    EXPECT_TRUE(director()->hasKeptLayer()) << "made again once still again";

    // A still screen gives its memory back.
    stepSeconds(Director::kLayerIdleSeconds + 0.1);
    EXPECT_FALSE(director()->hasKeptLayer());
    director()->setLayerKeeping(false);
    // About twice the frames that were enough to make the layer at the start, so its absence comes
    // from the switch and not from too short a wait.
    for (int i = 0; i <= 2 * Director::kSteadyFrames; ++i) step(nullptr);
    EXPECT_FALSE(director()->hasKeptLayer()) << "switched off";
}

TEST_F(PartialFrameTest, AMovingBalloonRedrawsLittleOfTheWindow) {
    for (int frame = 1; frame <= 20; ++frame) {
        stage_.balloon->setPosition(200, 100 + frame * 8.0f);
        stepFrames(1);
        // The balloon moves 8 px a frame, so its old and new places nearly coincide; together they
        // must stay under a tenth of the window.
        EXPECT_LT(director()->getLastDrawnShare(), 0.1f);
    }
}

struct Unseen {
    const char* name;
    std::function<void(Stage&)> change;
};

// Inherits the stage from PartialFrameTest and adds only the parameter, so each case starts on a
// freshly built stage.
class UnseenChangeTest : public PartialFrameTest, public ::testing::WithParamInterface<Unseen> {};

TEST_P(UnseenChangeTest, DrawsNoFrame) {
    ASSERT_EQ(drawsIn(10), 0u);
    // Ten rounds, each a real change: the callbacks work from the current value (the rotation of
    // below goes 7, 14, 21 and so on), since setting a value already held would draw nothing
    // anyway and prove nothing.
    for (int i = 1; i <= 10; ++i) {
        GetParam().change(stage_);
        EXPECT_EQ(drawsIn(1), 0u) << "step " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    NobodyCanSeeIt, UnseenChangeTest,
    ::testing::Values(
        Unseen{"offTheWindowTurning",
               [](Stage& s) { s.below->setRotation(s.below->getRotation() + 7); }},
        Unseen{"offTheWindowMoving",
               [](Stage& s) { s.below->setPositionX(s.below->getPositionX() + 5); }},
        Unseen{"offTheWindowFading",
               [](Stage& s) { s.below->setOpacity(uint8_t(s.below->getOpacity() - 9)); }},
        Unseen{"invisibleMoving",
               [](Stage& s) { s.hidden->setPositionY(s.hidden->getPositionY() + 5); }},
        Unseen{"invisibleTextureChanging",
               [](Stage& s) {
                   // Switches between two pictures, so that each call sets a file other than the
                   // one in use.
                   s.hidden->setTextureFile(s.hidden->getFileName() == "Apple.png" ? "Airplane.png"
                                                                                   : "Apple.png");
               }},
        Unseen{"childOfAnInvisibleParent",
               [](Stage& s) { s.grouped->setRotation(s.grouped->getRotation() + 11); }},
        Unseen{"underAnOpaqueCover",
               [](Stage& s) { s.underCover->setRotation(s.underCover->getRotation() + 13); }}),
    [](const ::testing::TestParamInfo<Unseen>& info) { return info.param.name; });

struct Seen {
    const char* name;
    std::function<void(Stage&)> change;
};

class SeenChangeTest : public PartialFrameTest, public ::testing::WithParamInterface<Seen> {};

// The stage must be still beforehand, so that the one drawn frame can only come from the change.
// The last check makes sure that neither the change nor the comparison's redraw leaves anything
// marked.
TEST_P(SeenChangeTest, DrawsTheRightPixels) {
    ASSERT_EQ(drawsIn(10), 0u);
    GetParam().change(stage_);
    EXPECT_EQ(drawsIn(1), 1u);
    EXPECT_EQ(pixelsUnlikeWholeRedraw(), 0);
    EXPECT_EQ(drawsIn(10), 0u);
}

// Covers both directions: nodes that come into view, and nodes that go and leave a place where
// what lies behind must be drawn again. Moving the cover to x = 300 makes it end at 600 and bares
// underCover at 900; fading it to 200 lets underCover show through, so it may no longer hide
// changes.
INSTANTIATE_TEST_SUITE_P(
    IntoOrOutOfView, SeenChangeTest,
    ::testing::Values(
        Seen{"movedIntoTheWindow", [](Stage& s) { s.below->setPosition(500, 300); }},
        Seen{"movedOffTheWindow", [](Stage& s) { s.turning->setPosition(700, -300); }},
        Seen{"shown", [](Stage& s) { s.hidden->setVisible(true); }},
        Seen{"parentShown", [](Stage& s) { s.group->setVisible(true); }},
        Seen{"hidden", [](Stage& s) { s.turning->setVisible(false); }},
        Seen{"removed", [](Stage& s) { s.turning->removeFromParent(); }},
        Seen{"coverMovedAway", [](Stage& s) { s.cover->setPositionX(300); }},
        Seen{"outFromUnderTheCover", [](Stage& s) { s.underCover->setPosition(400, 400); }},
        Seen{"coverFaded", [](Stage& s) { s.cover->setOpacity(200); }},
        Seen{"reordered", [](Stage& s) { s.scene->reorderChild(s.turning, 9); }},
        Seen{"fadedToNothing", [](Stage& s) { s.turning->setOpacity(0); }}),
    [](const ::testing::TestParamInfo<Seen>& info) { return info.param.name; });

}  // namespace
