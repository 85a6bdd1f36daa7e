// SPDX-License-Identifier: GPL-3.0-or-later
// Half-size levels: a picture drawn whole at half size or less for a while gets a half-size
// copy, which then draws what the scaled picture drew, within a few levels per pixel; any
// other draw keeps using the picture itself.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/Renderer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/TestPictures.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Color4B;
using engine::sdl::Renderer;

// Draws a 60 by 80 picture over and over at various scales and checks when the renderer makes a
// half-size copy, when it uses it and when it drops it. The fixture keeps one sprite in a running
// scene; draw() renders frames and returns the pixels of the last, and hasLevel() asks the
// renderer about the sprite's current texture. Reference pictures come from drawing with copies
// switched off. Every draw() is a frame that can count towards a steady size, so the number of
// calls matters in these tests.
constexpr int kSize = 96;
// Taken from the renderer, so the tests follow its threshold: one draw fewer must not make a copy,
// and this many must.
constexpr int kSteady = Renderer::kSteadyDraws;
// Filtering once into the half-size copy, or on every draw, may round differently.
constexpr int kFewLevels = 4;

class HalfSizeLevelTest : public qtest::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        useWindowSize(kSize, kSize);
        engine::Director::getInstance()->setClearColor(Color4B(30, 60, 90, 255));
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
        stepFrames(1);
        // The tests call members of the SDL renderer itself, so setup stops here if the fixture
        // runs another kind.
        sdl_ = dynamic_cast<Renderer*>(renderer());
        ASSERT_NE(sdl_, nullptr);
        // Fine detail in colour and alpha, where a careless copy would show.
        picture_ = writableDir() + "detail.png";
        // Blue wraps around in its byte and alpha jumps between 40 and 220 in steps of 30, so
        // neighbouring pixels differ sharply.
        ASSERT_TRUE(qtest::writePicture(picture_, 60, 80, [](int x, int y) {
            return Color4B(uint8_t(x * 4), uint8_t(255 - y * 3), uint8_t((x ^ y) * 8),
                           uint8_t(40 + ((x + y) % 7) * 30));
        }));
        // Smooth, as pictures of things are: a resampling that lands a pixel or two away
        // differs by a few levels.
        smooth_ = writableDir() + "smooth.png";
        // No channel wraps here: red ends at 118, green at 92 and alpha at 218. Neighbouring
        // pixels differ by 2 at most, which is what makes a small tolerance meaningful.
        ASSERT_TRUE(qtest::writePicture(smooth_, 60, 80, [](int x, int y) {
            return Color4B(uint8_t(2 * x), uint8_t(250 - 2 * y), uint8_t(x + y),
                           uint8_t(80 + x + y));
        }));
        sprite_ = engine::Sprite::create(picture_);
        ASSERT_NE(sprite_, nullptr);
        sprite_->setPosition(40, 50);
        scene_->addChild(sprite_);
    }

    std::vector<uint8_t> draw(int times = 1) {
        for (int i = 0; i < times; ++i) engine::Director::getInstance()->drawScene();
        std::vector<uint8_t> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(sdl_->readPixels(pixels, w, h));
        return pixels;
    }
    bool hasLevel() const { return sdl_->hasHalfSizeLevel(sprite_->getTexture()); }
    // Pictures of different size give 256, more than any two bytes can differ, so no tolerance
    // lets them pass.
    static int largestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int largest = a.size() == b.size() ? 0 : 256;
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
        return largest;
    }

    engine::Scene* scene_ = nullptr;
    Renderer* sdl_ = nullptr;
    std::string picture_;
    std::string smooth_;
    engine::Sprite* sprite_ = nullptr;
};

TEST_F(HalfSizeLevelTest, MadeAfterSteadySmallDrawsAndDrawsTheSamePicture) {
    struct Look {
        float scaleX, scaleY, rotation;
        uint8_t opacity;
        engine::Color3B tint;
    };
    const Look looks[] = {
        {0.5f, 0.5f, 0, 255, {255, 255, 255}},    {0.25f, 0.4f, 0, 255, {255, 255, 255}},
        {0.5f, 0.5f, 90, 160, {255, 200, 100}},   {-0.5f, 0.5f, 0, 255, {255, 255, 255}},
        {0.45f, 0.45f, 30, 255, {255, 255, 255}},
    };
    // The tolerance is meant for the smooth picture. The swap also changes the texture that
    // hasLevel() asks about.
    ASSERT_TRUE(sprite_->setTextureFile(smooth_));
    for (const Look& look : looks) {
        SCOPED_TRACE(std::to_string(look.scaleX) + "x" + std::to_string(look.scaleY) + " turned " +
                     std::to_string(look.rotation));
        sprite_->setScaleX(look.scaleX);
        sprite_->setScaleY(look.scaleY);
        sprite_->setRotation(look.rotation);
        sprite_->setOpacity(look.opacity);
        sprite_->setColor(look.tint);

        // A level belongs to the texture, which all looks share, so a later look may find one
        // already made. In that case only the drawn picture is checked.
        const bool made = hasLevel();
        sdl_->setHalfSizeCopies(false);
        // These are enough small draws to earn a copy, which shows that the switch prevents it.
        // They also must not count later: the full number is needed again once copies are switched
        // on.
        const std::vector<uint8_t> direct = draw(kSteady);
        EXPECT_EQ(hasLevel(), made) << "switched off, none is made";
        sdl_->setHalfSizeCopies(true);
        if (!made) {
            draw(kSteady - 1);
            EXPECT_FALSE(hasLevel()) << "not before the size was steady";
            draw();
            EXPECT_TRUE(hasLevel());
        }
        // One further frame, so that the picture compared is drawn when the level surely exists.
        const std::vector<uint8_t> fromLevel = draw();
        EXPECT_LE(largestDifference(direct, fromLevel), kFewLevels);
        EXPECT_EQ(sprite_->getScaleX(), look.scaleX) << "the node keeps its scale";
    }
}

TEST_F(HalfSizeLevelTest, LargerDrawsAndPartsOfThePictureUseThePictureItself) {
    sprite_->setScale(0.5f);
    // The level has to exist first; otherwise the draws below would match merely because there was
    // nothing else to use.
    draw(kSteady);
    ASSERT_TRUE(hasLevel());
    // At 0.52 the picture is 31.2 wide instead of 30, just over half. The last row is at half size
    // but shows a 30 by 40 part, and only a picture drawn whole may use the copy.
    const struct {
        const char* name;
        float scale;
        engine::Rect rect;
    } draws[] = {
        {"a hair over half", 0.52f, engine::Rect(0, 0, 60, 80)},
        {"full size", 1.0f, engine::Rect(0, 0, 60, 80)},
        {"enlarged", 1.5f, engine::Rect(0, 0, 60, 80)},
        {"a part at half size", 0.5f, engine::Rect(10, 6, 30, 40)},
    };
    for (const auto& d : draws) {
        SCOPED_TRACE(d.name);
        sprite_->setScale(d.scale);
        sprite_->setTextureRect(d.rect);
        sdl_->setHalfSizeCopies(false);
        const std::vector<uint8_t> direct = draw();
        sdl_->setHalfSizeCopies(true);
        // No tolerance here: both frames should come from the same texture at the same scale, and
        // the detailed picture would give a copy away.
        EXPECT_EQ(draw(), direct) << "exactly the picture's own pixels";
    }
}

TEST_F(HalfSizeLevelTest, ASizeThatChangesOnTheWayIsNoSteadySize) {
    // Half size or less in every draw but one: the count starts again after it.
    for (int i = 0; i < 3 * kSteady; ++i) {
        // The large draw comes at 0 and then every kSteady - 1 draws, which leaves runs of kSteady
        // - 2 small ones, one short of what even a run including the large draw would need. The
        // small scales drift between 0.3 and 0.349, all well under half.
        sprite_->setScale(i % (kSteady - 1) == 0 ? 0.8f : 0.3f + 0.001f * float(i % 50));
        draw();
    }
    EXPECT_FALSE(hasLevel());
}

TEST_F(HalfSizeLevelTest, DrawingTargetsGetNoLevelAndLostTexturesDropTheirs) {
    engine::RenderTexture* target = engine::RenderTexture::create(60, 80);
    ASSERT_NE(target, nullptr);
    // This sprite shows the target's texture at the same scale and in the same frames as the
    // ordinary one, so only the kind of texture can explain why one gets a level and the other
    // does not.
    engine::Sprite* shown = engine::Sprite::createWithTexture(target->getTexture());
    ASSERT_NE(shown, nullptr);
    shown->setScale(0.5f);
    shown->setPosition(70, 30);
    scene_->addChild(shown);
    sprite_->setScale(0.5f);
    draw(kSteady);
    EXPECT_FALSE(sdl_->hasHalfSizeLevel(target->getTexture())) << "its pixels may change";
    ASSERT_TRUE(hasLevel());

    // Drawn while the level exists, to compare with the frame after it is gone.
    const std::vector<uint8_t> before = draw();
    sdl_->reloadTextures();  // as after a lost drawing surface
    EXPECT_FALSE(hasLevel());
    EXPECT_LE(largestDifference(draw(), before), kFewLevels) << "the picture itself again";
    // Counting has to start anew after the reload; with the single draw just made, this is enough
    // for a second level.
    draw(kSteady);
    EXPECT_TRUE(hasLevel()) << "made again";
}

}  // namespace
