// SPDX-License-Identifier: GPL-3.0-or-later
// Culling: a node whose box lies wholly off the target is not drawn, and nothing else changes
// (every frame is pixel-identical to the same frame drawn with culling switched off).
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/TestPictures.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Color4B;
using engine::Vec2;

// Draws small scenes in a 64 by 64 window with culling on and off, and compares both the pixels
// and the number of quads. The fixture prepares a running scene and a picture on disk, addSprite
// places that picture, and draw() renders one frame with the chosen setting and returns what came
// out. Two further tests cover drawing into a smaller target and transforms holding NaN. The
// culling switch belongs to the renderer all of them share, so whoever turns it off turns it on
// again.
constexpr int kSize = 64;

class CullingTest : public qtest::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        useWindowSize(kSize, kSize);
        engine::Director::getInstance()->setClearColor(Color4B(0, 0, 0, 255));
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
        // One frame makes the scene the running one, so that later drawScene calls show what the
        // tests add to it.
        stepFrames(1);
        // Soft-edged and two-coloured, so a pixel that rounding puts on the window shows.
        picture_ = writableDir() + "square.png";
        ASSERT_TRUE(qtest::writePicture(picture_, 10, 10, [](int x, int y) {
            return Color4B(uint8_t(25 * x), uint8_t(25 * y), 200, uint8_t(x == 0 ? 90 : 255));
        }));
    }

  public:
    // Public because the placement functions are plain lambdas that reach the fixture through a
    // reference. It checks with EXPECT and not ASSERT, since a fatal assertion can only be used in
    // a function returning void.
    engine::Sprite* addSprite(engine::Node* parent, float x, float y) {
        engine::Sprite* sprite = engine::Sprite::create(picture_);
        EXPECT_NE(sprite, nullptr);
        if (sprite) {
            sprite->setPosition(x, y);
            parent->addChild(sprite);
        }
        return sprite;
    }

  protected:
    // The frame as drawn now, with culling as given: its pixels and how many quads it drew.
    struct Frame {
        std::vector<uint8_t> pixels;
        int quads = 0;
    };
    // The quad count is read straight after the frame it belongs to, and culling is on again when
    // this returns, whichever setting was asked for.
    Frame draw(bool culling) {
        engine::Renderer* r = engine::Director::getInstance()->getRenderer();
        r->setCulling(culling);
        engine::Director::getInstance()->drawScene();
        Frame frame;
        int w = 0, h = 0;
        EXPECT_TRUE(r->readPixels(frame.pixels, w, h));
        frame.quads = r->getQuadCount();
        r->setCulling(true);
        return frame;
    }

    engine::Scene* scene_ = nullptr;
    std::string picture_;
};

struct Placement {
    const char* name;
    std::function<void(CullingTest&, engine::Node*)> build;
    int culled;  // quads culling leaves out
};

TEST_F(CullingTest, SkipsOnlyWhatLiesWhollyOffTheWindowAndChangesNoPixel) {
    // Sprites are 10 by 10 and centred on their position. At -5.6 the box ends at -0.6, just
    // outside, and must still be drawn, so culling has to leave some slack at the border; at -20
    // it ends at -15 and is skipped. At 76 with scale 3 the box is 30 wide and starts at 61,
    // inside the 64 pixel window.
    const Placement placements[] = {
        {"inside", [](CullingTest& t, engine::Node* root) { t.addSprite(root, 32, 32); }, 0},
        {"across the left edge",
         [](CullingTest& t, engine::Node* root) { t.addSprite(root, -3, 32); }, 0},
        {"a pixel off the left edge",
         [](CullingTest& t, engine::Node* root) { t.addSprite(root, -5.6f, 32); }, 0},
        {"off the left", [](CullingTest& t, engine::Node* root) { t.addSprite(root, -20, 32); }, 1},
        {"off the right",
         [](CullingTest& t, engine::Node* root) { t.addSprite(root, kSize + 20, 10); }, 1},
        {"below", [](CullingTest& t, engine::Node* root) { t.addSprite(root, 32, -8); }, 1},
        {"above", [](CullingTest& t, engine::Node* root) { t.addSprite(root, 5, kSize + 300); }, 1},
        {"off a corner, turned so a tip reaches in",
         [](CullingTest& t, engine::Node* root) {
             // Half the diagonal is about 7.07, so the box around the turned square reaches to
             // about 1.57 on both axes. The box decides, not the exact outline. At -12 the same
             // box would end near -4.93.
             t.addSprite(root, -5.5f, -5.5f)->setRotation(45);
         },
         0},
        {"off a corner, turned, wholly outside",
         [](CullingTest& t, engine::Node* root) { t.addSprite(root, -12, -12)->setRotation(45); },
         1},
        {"scaled up from outside over the edge",
         [](CullingTest& t, engine::Node* root) { t.addSprite(root, kSize + 12, 32)->setScale(3); },
         0},
        {"skewed by its parent, off the right",
         [](CullingTest& t, engine::Node* root) {
             engine::Node* stretch = engine::Node::create();
             stretch->setScaleX(2);
             root->addChild(stretch);
             // The parent doubles x, which puts the centre at 80. The turned square is about 6.83
             // to each side, doubled to 13.66, so its box starts near 66.3, past the right edge at
             // 64.
             t.addSprite(stretch, 40, 32)->setRotation(30);
         },
         1},
        {"off-window parent with a child on the window",
         [](CullingTest& t, engine::Node* root) {
             engine::Sprite* parent = t.addSprite(root, -40, 32);
             // The parent's lower left corner is at (-45, 27), and adding (70, 5) gives (25, 32).
             // Only the parent's own quad may go: culling a node must not cull its children.
             t.addSprite(parent, 70, 5);  // in the parent's space: at (25, 32)
         },
         1},
        {"colour layer below the window",
         [](CullingTest&, engine::Node* root) {
             engine::LayerColor* layer =
                 engine::LayerColor::create(Color4B(255, 0, 0, 255), 30, 30);
             // Even measured from its lower left corner, the layer's top edge is at -40 + 30 =
             // -10, so it is wholly below the window.
             layer->setPosition(10, -40);
             root->addChild(layer);
         },
         1},
    };
    for (const Placement& p : placements) {
        SCOPED_TRACE(p.name);
        // All placements share one scene, so the previous one has to go before its quads are
        // counted again.
        scene_->removeAllChildren();
        engine::Node* root = engine::Node::create();
        scene_->addChild(root);
        p.build(*this, root);
        const Frame off = draw(false);
        const Frame on = draw(true);
        // An exact count catches both a quad that should have been skipped and one skipped
        // wrongly, even where the pixels would not show it.
        EXPECT_EQ(on.quads, off.quads - p.culled);
        EXPECT_TRUE(on.pixels == off.pixels) << "culling changed the picture";
    }
}

TEST_F(CullingTest, CullsAgainstTheTargetBeingDrawnInto) {
    engine::Renderer* r = engine::Director::getInstance()->getRenderer();
    EXPECT_EQ(r->getTargetSize(), engine::Size(kSize, kSize));
    engine::RenderTexture* target = engine::RenderTexture::create(16, 8);
    ASSERT_NE(target, nullptr);
    scene_->addChild(target);
    // On the window, but off the 16x8 target (which has the window's origin).
    engine::Sprite* sprite = addSprite(scene_, 40, 30);

    const std::string paths[2] = {writableDir() + "culled.png", writableDir() + "drawn.png"};
    int quads[2] = {};
    // The flag is also the index into quads and paths: entry 1 belongs to the pass with culling
    // on, entry 0 to the pass with it off.
    for (int culling = 1; culling >= 0; --culling) {
        r->setCulling(culling == 1);
        // From begin() to end() the target replaces the window as the thing drawn into, and the
        // size used for culling has to change with it and back.
        target->begin();
        EXPECT_EQ(r->getTargetSize(), engine::Size(16, 8));
        // The counter may already hold quads from earlier drawing, so only the difference across
        // this visit counts.
        const int before = r->getQuadCount();
        target->visitNode(sprite);
        quads[culling] = r->getQuadCount() - before;
        target->end();
        EXPECT_TRUE(target->saveToPath(paths[culling]));
    }
    // The last pass of the loop left culling off.
    r->setCulling(true);
    EXPECT_EQ(r->getTargetSize(), engine::Size(kSize, kSize));
    EXPECT_EQ(quads[1], 0);
    EXPECT_EQ(quads[0], 1);

    // Both targets came out the same.
    SDL_Surface* a = IMG_Load(paths[0].c_str());
    SDL_Surface* b = IMG_Load(paths[1].c_str());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Comparing the byte sizes first keeps memcmp from reading past the end of the smaller
    // picture.
    ASSERT_EQ(a->h * a->pitch, b->h * b->pitch);
    EXPECT_EQ(std::memcmp(a->pixels, b->pixels, size_t(a->h * a->pitch)), 0);
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
}

TEST_F(CullingTest, ANodeWithoutAFiniteTransformIsLeftToTheRenderer) {
    engine::Renderer* r = engine::Director::getInstance()->getRenderer();
    // Comparisons with NaN are false, so a box test could fall either way depending on how it is
    // written. The answer fixed here is "not outside", both for NaN in the scale part and for NaN
    // in the offset.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const engine::Affine& m :
         {engine::Affine::make(nan, 0, 0, 1, 0, 0), engine::Affine::make(1, 0, 0, 1, nan, 5)})
        EXPECT_FALSE(r->isOutsideTarget(engine::Size(10, 10), m));
}

}  // namespace
