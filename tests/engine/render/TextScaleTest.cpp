// SPDX-License-Identifier: GPL-3.0-or-later
// Text on a frame drawn at more pixels than the world: labels are drawn at the frame's scale,
// so their edges are as sharp as text drawn at that size, while their size in world units (the
// layout) stays what it is at scale 1. A window on SDL's dummy driver draws in software.
#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/render/sdl/Renderer.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Color4B;
using engine::LabelTTF;
using engine::Size;

// Compares labels drawn at several frame scales with what they measure in world units.
// TextScaleTest opens a 240 by 100 window, makes it the director's renderer and adds labels to
// scene_; setFramePixels then changes the frame's pixels while the world keeps its size. Sharpness
// is judged by counting edge and ink pixels in the frame read back. Layout and memory are judged
// by a label's content size against the pixels of its SDL texture.
constexpr int kWidth = 240;
constexpr int kHeight = 100;
constexpr const char* kFont = "SWEETASCANDY.TTF";
constexpr const char* kText = "Sharp Hen";
constexpr float kFontSize = 30;

// Of white text on black: how many pixels are edge (neither background nor ink) per inked one.
struct Edges {
    int ink = 0;
    int soft = 0;
    // With no ink the result is huge instead of a division by zero, so a blank drawing counts as
    // extremely soft. As an example, 50 soft pixels on 200 inked ones give 0.25.
    double perInk() const { return ink > 0 ? double(soft) / ink : 1e9; }
};

Edges measureEdges(const std::vector<uint8_t>& rgba) {
    Edges edges;
    // Steps one RGBA pixel at a time and reads red alone, which is enough for white on black.
    // Values of 224 and up are ink, 33 to 223 edge, and 32 or less background.
    for (size_t i = 0; i < rgba.size(); i += 4) {
        if (rgba[i] >= 224) {
            ++edges.ink;
        } else if (rgba[i] > 32) {
            ++edges.soft;
        }
    }
    return edges;
}

class TextScaleTest : public qtest::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        engine::WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        window_ = engine::Renderer::createWindow(options);
        ASSERT_NE(window_, nullptr);
        // The text scale, the text memory and the SDL textures are reached through the SDL
        // renderer's own type, so a window of another type fails here.
        sdl_ = dynamic_cast<engine::sdl::Renderer*>(window_.get());
        ASSERT_NE(sdl_, nullptr);
        useRenderer(window_.get());
    }

    void TearDown() override {
        // The order matters: the director is given the fixture's renderer first, so it does not
        // keep a pointer to the window's, and window_ is destroyed last, when the base clean-up
        // has finished.
        engine::Director::getInstance()->setRenderer(renderer());
        EngineFixture::TearDown();
        window_.reset();
    }

    // Makes the view match the renderer's output and starts an empty scene. scene_ is replaced on
    // every call, so labels added earlier are no longer in the scene the next draw shows.
    void useRenderer(engine::Renderer* renderer) {
        engine::Director* director = engine::Director::getInstance();
        director->setRenderer(renderer);
        const Size size = renderer->getOutputSize();
        engine::View::shared().setFrameSize(size.width, size.height);
        director->setView(&engine::View::shared());
        director->setClearColor(Color4B(0, 0, 0, 255));
        scene_ = engine::Scene::create();
        director->runWithScene(scene_);
        stepFrames(1);
    }

    LabelTTF* addLabel(float fontSize, float x, float y) {
        LabelTTF* label = LabelTTF::create(kText, kFont, fontSize);
        if (label) {
            label->setPosition(x, y);
            scene_->addChild(label);
        }
        return label;
    }

    // Draws through the director but reads from the renderer passed in, so that one must be the
    // director's current renderer.
    std::vector<uint8_t> draw(engine::Renderer* renderer) {
        engine::Director::getInstance()->drawScene();
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer->readPixels(rgba, w, h));
        return rgba;
    }

    // The SDL texture's pixels behind a label.
    Size pixelsOf(const LabelTTF* label) const {
        int w = 0, h = 0;
        SDL_QueryTexture(sdl_->sdlTextureOf(label->getTexture()), nullptr, nullptr, &w, &h);
        return Size(float(w), float(h));
    }

    std::unique_ptr<engine::Renderer> window_;
    engine::sdl::Renderer* sdl_ = nullptr;
    engine::Scene* scene_ = nullptr;
};

TEST_F(TextScaleTest, AtTwiceTheWorldsPixelsEdgesAreAsSharpAsTextDrawnAtTwiceTheSize) {
    // 480 by 200 pixels for a world of 240 by 100 gives a text scale of 2.
    window_->setFramePixels(kWidth * 2, kHeight * 2);
    EXPECT_EQ(sdl_->getTextScale(), 2);
    ASSERT_NE(addLabel(kFontSize, kWidth / 2, kHeight / 2), nullptr);
    const Edges drawn = measureEdges(draw(window_.get()));

    // The same text drawn directly at twice the size, and the label's own pixels scaled up
    // twice (as a frame's scale alone would show it), each on a frame of those pixels.
    auto offscreen = [this](float fontSize, float scale) {
        std::unique_ptr<engine::Renderer> big =
            engine::Renderer::createOffscreen(kWidth * 2, kHeight * 2);
        useRenderer(big.get());
        // kWidth and kHeight are the middle of this frame, which has twice as many units each way.
        LabelTTF* label = addLabel(fontSize, kWidth, kHeight);
        EXPECT_NE(label, nullptr);
        if (label)
            label->setScale(scale);
        const Edges edges = measureEdges(draw(big.get()));
        // big is destroyed on return, so its labels are removed and the director is pointed back
        // at the window while it still exists.
        scene_->removeAllChildren();
        engine::Director::getInstance()->setRenderer(window_.get());
        return edges;
    };
    const Edges direct = offscreen(kFontSize * 2, 1);
    const Edges scaledUp = offscreen(kFontSize, 2);

    SCOPED_TRACE("edge pixels per ink pixel: drawn " + std::to_string(drawn.perInk()) +
                 ", direct " + std::to_string(direct.perInk()) + ", scaled up " +
                 std::to_string(scaledUp.perInk()));
    // Guards the ratios below: with hardly any ink they would mean nothing.
    ASSERT_GT(direct.ink, 500);
    // Nearly equal ink shows the text has the doubled size. The ratio may then be at most a fifth
    // worse than direct text and must be at least a quarter better than scaled-up text: if those
    // were 0.5 and 1.0, it would have to stay under 0.6.
    EXPECT_NEAR(drawn.ink, direct.ink, direct.ink * 0.1);
    EXPECT_LT(drawn.perInk(), direct.perInk() * 1.2);
    EXPECT_LT(drawn.perInk(), scaledUp.perInk() * 0.75) << "no sharper than scaled-up text";
}

TEST_F(TextScaleTest, TheLayoutInWorldUnitsIsTheSameAtEveryScale) {
    LabelTTF* plain = addLabel(kFontSize, kWidth / 2, kHeight / 2);
    // Width 100 with height 0 limits the line length and leaves the height to the text, which
    // wraps into several lines.
    LabelTTF* boxed = LabelTTF::create("one two three four five six", kFont, 20, Size(100, 0),
                                       engine::TextAlignment::Left);
    LabelTTF* fitted = LabelTTF::create("Butterfly", kFont, 40);
    ASSERT_TRUE(plain && boxed && fitted);
    scene_->addChild(boxed);
    fitted->setFitBox(Size(90, 60), 16);
    scene_->addChild(fitted);
    // Lettered with an outline: the outline is drawn at the scale too, its width in units kept.
    LabelTTF* outlined = LabelTTF::create(kText, kFont, kFontSize);
    ASSERT_NE(outlined, nullptr);
    outlined->setOutline(3, engine::Color3B(120, 80, 200));
    scene_->addChild(outlined);
    const Size outlinedUnits = outlined->getContentSize();
    // An outline of 3 units adds 3 on both sides, so 6 to the width and 6 to the height.
    EXPECT_EQ(outlinedUnits,
              Size(plain->getContentSize().width + 6, plain->getContentSize().height + 6));
    struct Layout {
        Size plain, boxed, fitted;
        float fittedSize;
        std::string fittedText;
    };
    // Reads the labels anew on each call, so the same call gives the sizes before and after a
    // scale change.
    auto layout = [&] {
        return Layout{plain->getContentSize(), boxed->getContentSize(), fitted->getContentSize(),
                      fitted->getFontSize(), fitted->getDrawnString()};
    };
    const Layout one = layout();
    EXPECT_GT(one.boxed.height, one.plain.height) << "the box wraps";
    for (float scale : {2.0f, 3.0f, 1.5f, 0.5f}) {
        SCOPED_TRACE(scale);
        // These scales all give whole pixels, for instance 360 by 150 at 1.5, so the conversion to
        // int loses nothing and the scale comes out exact.
        window_->setFramePixels(int(kWidth * scale), int(kHeight * scale));
        ASSERT_FLOAT_EQ(sdl_->getTextScale(), scale);
        // A label made at this scale, and the ones made before it, keep their sizes.
        LabelTTF* fresh = LabelTTF::create("Butterfly", kFont, 40);
        ASSERT_NE(fresh, nullptr);
        fresh->setFitBox(Size(90, 60), 16);
        // The second Layout puts the fresh label in the place of fitted, so a label fitted at this
        // scale is held to the result reached at scale 1.
        for (const Layout& now : {layout(), Layout{plain->getContentSize(), boxed->getContentSize(),
                                                   fresh->getContentSize(), fresh->getFontSize(),
                                                   fresh->getDrawnString()}}) {
            EXPECT_EQ(now.plain, one.plain);
            EXPECT_EQ(now.boxed, one.boxed);
            EXPECT_EQ(now.fitted, one.fitted);
            EXPECT_EQ(now.fittedSize, one.fittedSize);
            EXPECT_EQ(now.fittedText, one.fittedText);
        }
        EXPECT_EQ(outlined->getContentSize(), outlinedUnits);
        // Their pixels are the scale's.
        for (const LabelTTF* label : {plain, boxed, outlined}) {
            const Size pixels = pixelsOf(label);
            // A texture has whole pixels while the scaled size may not: 45 units at 1.5 are 67.5,
            // and both 67 and 68 pass.
            EXPECT_NEAR(pixels.width, label->getContentSize().width * scale, 0.5f);
            EXPECT_NEAR(pixels.height, label->getContentSize().height * scale, 0.5f);
        }
    }
}

TEST_F(TextScaleTest, AScaleChangeDrawsTheTextAgainAndFramesDoNot) {
    LabelTTF* label = addLabel(kFontSize, kWidth / 2, kHeight / 2);
    ASSERT_NE(label, nullptr);
    const Size units = label->getContentSize();
    EXPECT_EQ(pixelsOf(label), units);
    const size_t bytesAtOne = sdl_->getTextTextureBytes();
    // Four bytes per pixel, and this label is the only text, so the total is exactly its own.
    EXPECT_EQ(bytesAtOne, size_t(units.width * units.height * 4));

    window_->setFramePixels(kWidth * 3, kHeight * 3);
    // Holds with no frame drawn in between: the scale change is enough to get the larger texture.
    EXPECT_EQ(pixelsOf(label), Size(units.width * 3, units.height * 3));
    EXPECT_EQ(label->getContentSize(), units);
    const SDL_Texture* drawnAtThree = sdl_->sdlTextureOf(label->getTexture());
    for (int i = 0; i < 3; ++i) draw(window_.get());
    EXPECT_EQ(sdl_->sdlTextureOf(label->getTexture()), drawnAtThree) << "drawn once, not per frame";
    // Three times the width and height is nine times the bytes. A total of exactly nine also shows
    // that the texture for scale 1 is not kept beside the new one.
    EXPECT_EQ(sdl_->getTextTextureBytes(), bytesAtOne * 9);

    // Back at the world's size: today's pixels, and no more memory than before.
    window_->setFramePixels(0, 0);
    EXPECT_EQ(sdl_->getTextScale(), 1);
    EXPECT_EQ(pixelsOf(label), units);
    EXPECT_EQ(sdl_->getTextTextureBytes(), bytesAtOne);
}

TEST_F(TextScaleTest, BeyondFourOrBelowAQuarterTextKeepsTheNearestOfThem) {
    LabelTTF* label = addLabel(kFontSize, kWidth / 2, kHeight / 2);
    ASSERT_NE(label, nullptr);
    const Size units = label->getContentSize();
    struct Case {
        int width, height;
        float scale;
    };
    // 1200 by 500 would be scale 5 and is held at 4; 48 by 20 would be 0.2 and is held at 0.25.
    // The last row returns to 1, showing that a held scale does not stick.
    for (const Case& c : {Case{kWidth * 5, kHeight * 5, 4}, Case{kWidth / 5, kHeight / 5, 0.25f},
                          Case{kWidth, kHeight, 1}}) {
        SCOPED_TRACE(c.width);
        window_->setFramePixels(c.width, c.height);
        EXPECT_EQ(sdl_->getTextScale(), c.scale);
        EXPECT_EQ(label->getContentSize(), units);
        EXPECT_NEAR(pixelsOf(label).width, units.width * c.scale, 0.5f);
    }
}

TEST_F(TextScaleTest, AfterTheDrawingStateIsRestoredTextIsAtTheScaleItWas) {
    window_->setFramePixels(kWidth * 2, kHeight * 2);
    LabelTTF* label = addLabel(kFontSize, kWidth / 2, kHeight / 2);
    ASSERT_NE(label, nullptr);
    const Size units = label->getContentSize();
    const std::vector<uint8_t> before = draw(window_.get());
    engine::Director::getInstance()->restoreDrawingState();
    // Size and pixels are checked before anything is drawn, so the restore itself must bring the
    // text back at scale 2.
    EXPECT_EQ(label->getContentSize(), units);
    EXPECT_EQ(pixelsOf(label), Size(units.width * 2, units.height * 2));
    // The whole frame is compared byte for byte, with no tolerance.
    EXPECT_EQ(draw(window_.get()), before);
}

}  // namespace
