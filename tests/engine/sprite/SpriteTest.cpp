// SPDX-License-Identifier: GPL-3.0-or-later
// Sprites and labels: factories, pictures, texture rectangles, text sizes and fonts.
#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/TestPictures.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Color4B;
using engine::LabelTTF;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

// Draws small scenes in a 128x64 window and checks sprites and labels both by the sizes they
// report and by the pixels they leave. `SetUp` turns drawing on and starts an empty scene; a test
// then adds a node, steps a frame and reads the result through `pixelAt` or `frame`. Test pictures
// are written to the writable directory as they are needed. Factories return autoreleased nodes,
// so one that is neither on the scene nor held in a `Ptr` does not outlast the next stepped frame.
class SpriteTest : public qtest::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        setDrawing(true);  // these tests read what each frame drew
        useWindowSize(128, 64);
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
    }

    // 8x4: left half red, right half blue.
    std::string halvesPicture() {
        // Gives the same path on each call, which lets a test name the file again by hand.
        const std::string path = writableDir() + "halves.png";
        EXPECT_TRUE(qtest::writePicture(path, 8, 4, [](int x, int) {
            return x < 4 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255);
        }));
        return path;
    }

    // The last frame, read once, as a pixel lookup in window coordinates.
    struct Frame {
        std::vector<uint8_t> rgba;
        int width = 0, height = 0;
        const uint8_t* at(int x, int y) const {
            // The rows are stored top first while y counts from the bottom, hence the flip: in a
            // 64-high frame y 0 is row 63. There is no range check, and the pointer is valid only
            // as long as this `Frame`.
            return &rgba[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4];
        }
    };
    // Step a frame first, so the pixels show the latest changes. A failed read marks the test as
    // failed but still returns, perhaps with an empty frame.
    Frame frame() {
        Frame f;
        EXPECT_TRUE(renderer()->readPixels(f.rgba, f.width, f.height));
        return f;
    }

    // A plain pointer set in `SetUp`; the fixture does not own the scene through it.
    engine::Scene* scene_ = nullptr;
};

// Sprites ----------------------------------------------------------------------

TEST_F(SpriteTest, PictureSetsSizeNameAndCentreAnchor) {
    Sprite* sprite = Sprite::create("Apple.png");  // from the asset search path
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getFileName(), "Apple.png");
    EXPECT_GT(sprite->getContentSize().width, 0);
    // With no rectangle set, the sprite covers its whole texture.
    EXPECT_EQ(sprite->getContentSize(), sprite->getTexture()->getContentSize());
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->getTextureRect(),
              engine::Rect(0, 0, sprite->getContentSize().width, sprite->getContentSize().height));
}

TEST_F(SpriteTest, EmptySpriteDrawsNothing) {
    Sprite* sprite = Sprite::create();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getFileName(), "");
    EXPECT_EQ(sprite->getContentSize(), Size());
    scene_->addChild(sprite);
    stepFrames(1);
    EXPECT_EQ(renderer()->getQuadCount(), 0);
}

TEST_F(SpriteTest, NullTextureIsRefusedWithOneLine) {
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    // Exactly one line: the refusal is reported, and not repeated by several layers.
    EXPECT_EQ(logLines().size(), 1u);
}

TEST_F(SpriteTest, TextureRectDrawsOnlyThatPart) {
    Sprite* sprite = Sprite::create(halvesPicture());
    ASSERT_NE(sprite, nullptr);
    // Picks the right half of the picture, which is blue only.
    sprite->setTextureRect(engine::Rect(4, 0, 4, 4));
    EXPECT_EQ(sprite->getContentSize(), Size(4, 4));
    sprite->setScale(8);  // 32x32 around the centre
    sprite->setPosition(64, 32);
    scene_->addChild(sprite);
    stepFrames(1);
    uint8_t p[4];
    // The sprite covers x 48 to 80 and y 16 to 48, so these points lie near two opposite corners
    // and at the centre. If the whole picture were drawn, it would span x 32 to 96 and x 50 would
    // be red.
    for (const Vec2& at : {Vec2(50, 20), Vec2(64, 32), Vec2(78, 44)}) {
        ASSERT_TRUE(pixelAt(int(at.x), int(at.y), p));
        EXPECT_EQ(p[0], 0);
        EXPECT_EQ(p[2], 255);
    }
}

TEST_F(SpriteTest, ChangingThePictureKeepsSizeInStep) {
    Sprite* sprite = Sprite::create(halvesPicture());
    ASSERT_NE(sprite, nullptr);
    // A small rectangle first, so that one left over after the picture changes would show up as a
    // 2x2 size.
    sprite->setTextureRect(engine::Rect(0, 0, 2, 2));
    const std::string wide = writableDir() + "wide.png";
    ASSERT_TRUE(qtest::writeSolidPicture(wide, 30, 6, Color4B(0, 255, 0, 255)));
    ASSERT_TRUE(sprite->setTextureFile(wide));
    EXPECT_EQ(sprite->getContentSize(), Size(30, 6));
    EXPECT_EQ(sprite->getTextureRect(), engine::Rect(0, 0, 30, 6));
    EXPECT_EQ(sprite->getFileName(), wide);

    // A missing picture leaves the sprite as it was.
    EXPECT_FALSE(sprite->setTextureFile("gone.png"));
    EXPECT_EQ(logCount("TextureCache: cannot load picture \"gone.png\""), 1);
    EXPECT_EQ(sprite->getFileName(), wide);
    EXPECT_EQ(sprite->getContentSize(), Size(30, 6));
}

TEST_F(SpriteTest, UnusedTexturesCanBeDropped) {
    const std::string path = halvesPicture();
    {
        engine::Ptr<Sprite> kept = Sprite::create(path);
        // The same path as `kept`, with the result dropped: a second user of the picture that goes
        // away with the pool.
        Sprite::create(writableDir() + "halves.png");
        ASSERT_TRUE(qtest::writeSolidPicture(writableDir() + "other.png", 2, 2, Color4B()));
        Sprite::create(writableDir() + "other.png");
        stepFrames(1);  // drains the pool: only `kept` still holds a texture
        engine::TextureCache::shared().removeUnusedTextures();
        // `halves.png` stays because `kept` still uses it; `other.png` lost its only sprite when
        // the pool was drained.
        EXPECT_EQ(engine::TextureCache::shared().size(), 1u);
        EXPECT_NE(engine::TextureCache::shared().getTexture(path), nullptr);
    }
}

// Labels -------------------------------------------------------------------------

TEST_F(SpriteTest, LabelGrowsWithItsText) {
    LabelTTF* label = LabelTTF::create("a", "SWEETASCANDY.TTF", 30);
    ASSERT_NE(label, nullptr);
    const Size one = label->getContentSize();
    EXPECT_GT(one.width, 0);
    EXPECT_GT(one.height, 0);
    label->setString("aaaaaa");
    // Six letters against a bound of three widths leaves room for spacing and rounding while still
    // proving growth.
    EXPECT_GT(label->getContentSize().width, one.width * 3);
    // The height belongs to the font's line, not to the number of letters.
    EXPECT_EQ(label->getContentSize().height, one.height);
    EXPECT_EQ(label->getString(), "aaaaaa");
}

TEST_F(SpriteTest, LabelKeepsItsTextureUntilTheTextChanges) {
    LabelTTF* label = LabelTTF::create("Veko", "AmericanTypewriter-Bold", 25);
    ASSERT_NE(label, nullptr);
    engine::Texture* first = label->getTexture();
    label->setString("Veko");
    // Setting an equal string must not render the text again.
    EXPECT_EQ(label->getTexture(), first);
    label->setColor(engine::Color3B(255, 0, 0));
    // The colour is applied when the label is drawn, so a plain label needs no new texture for it.
    EXPECT_EQ(label->getTexture(), first);
    label->setFontSize(40);
    EXPECT_NE(label->getTexture(), first);
    EXPECT_GT(label->getContentSize().height, 0);
}

TEST_F(SpriteTest, MissingFontGivesNullAndOneLine) {
    EXPECT_EQ(LabelTTF::create("Hello", "NoSuchFont", 20), nullptr);
    EXPECT_EQ(logLines().size(), 1u);
    EXPECT_TRUE(logContains("NoSuchFont"));

    // A file that is not a font is refused the same way, even for an empty text.
    const std::string bogus = writableDir() + "Bogus.ttf";
    // A real picture under a font's name: the file exists, so the refusal has to come from opening
    // it as a font.
    ASSERT_TRUE(qtest::writeSolidPicture(bogus, 2, 2, Color4B()));
    // Drops the line logged by the first failure, so the count below belongs to the second one
    // alone.
    clearLog();
    EXPECT_EQ(LabelTTF::create("", bogus, 20), nullptr);
    EXPECT_EQ(logLines().size(), 1u);
}

TEST_F(SpriteTest, FractionalSizeOpensBetweenItsNeighbours) {
    LabelTTF* small = LabelTTF::create("Veko", "AmericanTypewriter-Bold", 25);
    LabelTTF* half = LabelTTF::create("Veko", "AmericanTypewriter-Bold", 25.5f);
    LabelTTF* large = LabelTTF::create("Veko", "AmericanTypewriter-Bold", 26);
    LabelTTF* odd = LabelTTF::create("Veko", "AmericanTypewriter-Bold", 25.3f);
    ASSERT_TRUE(small && half && large && odd);
    // The label reports the size that was asked for, not a rounded one.
    EXPECT_EQ(half->getFontSize(), 25.5f);
    for (LabelTTF* label : {half, odd}) {
        // Equality is allowed, since glyph measures rounded to whole pixels can agree for
        // neighbouring sizes.
        EXPECT_GE(label->getContentSize().width, small->getContentSize().width);
        EXPECT_LE(label->getContentSize().width, large->getContentSize().width);
        EXPECT_GE(label->getContentSize().height, small->getContentSize().height);
        EXPECT_LE(label->getContentSize().height, large->getContentSize().height);
    }
    // Strict, so the bounds above cannot pass merely because all sizes open alike.
    EXPECT_LT(small->getContentSize().width, large->getContentSize().width);
}

TEST_F(SpriteTest, EmptyTextIsAnEmptyLabel) {
    LabelTTF* label = LabelTTF::create("", "SWEETASCANDY.TTF", 21);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size());
    // An empty text is a valid label and not an error, so nothing is logged.
    EXPECT_TRUE(logLines().empty());
    scene_->addChild(label);
    stepFrames(1);
    EXPECT_EQ(renderer()->getQuadCount(), 0);
    label->setString("Hi");
    EXPECT_GT(label->getContentSize().width, 0);
    label->setString("");
    // Going back to an empty text must also clear the size left by "Hi".
    EXPECT_EQ(label->getContentSize(), Size());
}

TEST_F(SpriteTest, BoxedLabelWrapsInsideItsDimensions) {
    const std::string text = "one two three four five six seven";
    LabelTTF* line = LabelTTF::create(text, "SWEETASCANDY.TTF", 20);
    // Height 0 leaves the box open downwards: the width is fixed at 100 and the height follows the
    // wrapped lines.
    LabelTTF* boxed =
        LabelTTF::create(text, "SWEETASCANDY.TTF", 20, Size(100, 0), engine::TextAlignment::Left);
    ASSERT_TRUE(line && boxed);
    // The size is that of the box, even where no line fills it.
    EXPECT_EQ(boxed->getContentSize().width, 100);
    EXPECT_GT(boxed->getContentSize().height, line->getContentSize().height * 2);

    LabelTTF* fixed =
        LabelTTF::create("Hi", "SWEETASCANDY.TTF", 20, Size(120, 50), engine::TextAlignment::Right);
    ASSERT_NE(fixed, nullptr);
    // With both dimensions given, the label takes the size of the box however short the text is.
    EXPECT_EQ(fixed->getContentSize(), Size(120, 50));
    fixed->setDimensions(Size(60, 40));
    EXPECT_EQ(fixed->getContentSize(), Size(60, 40));
}

TEST_F(SpriteTest, BoxAlignmentMovesTheText) {
    // The ink of "I" sits in the left, middle or right third of a wide box.
    struct Case {
        engine::TextAlignment alignment;
        int third;
    };
    for (const Case& c :
         {Case{engine::TextAlignment::Left, 0}, Case{engine::TextAlignment::Center, 1},
          Case{engine::TextAlignment::Right, 2}}) {
        // Takes away the label of the previous case, whose ink would otherwise be counted too.
        scene_->removeAllChildren();
        LabelTTF* label = LabelTTF::create("I", "SWEETASCANDY.TTF", 40, Size(120, 50), c.alignment);
        ASSERT_NE(label, nullptr);
        // Anchored at its lower left corner, the box covers x 4 to 123 and y 7 to 56, the area
        // scanned below.
        label->setAnchorPoint(Vec2(0, 0));
        label->setPosition(4, 7);
        scene_->addChild(label);
        stepFrames(1);
        int ink[3] = {0, 0, 0};
        const Frame f = frame();
        // Ends the test here if the read failed or the window has another width, since the lookups
        // below are not range checked.
        ASSERT_EQ(f.width, 128);
        for (int x = 4; x < 124; ++x) {
            for (int y = 7; y < 57; ++y) {
                // White text on black: the threshold skips the faint pixels at the edges of the
                // letter. Each third is 40 pixels wide, so x 43 falls in third 0 and x 44 in third
                // 1.
                if (f.at(x, y)[0] > 128)
                    ++ink[(x - 4) / 40];
            }
        }
        SCOPED_TRACE(c.third);
        EXPECT_GT(ink[c.third], 0);
        // The sum equals one third's count only if the other two hold no ink.
        EXPECT_EQ(ink[0] + ink[1] + ink[2], ink[c.third]);
    }
}

TEST_F(SpriteTest, LabelColourTintsWhiteText) {
    LabelTTF* label = LabelTTF::create("MMM", "SWEETASCANDY.TTF", 40);
    ASSERT_NE(label, nullptr);
    label->setColor(engine::Color3B(255, 127, 0));
    label->setPosition(64, 32);
    scene_->addChild(label);
    stepFrames(1);
    int orange = 0, other = 0;
    const Frame f = frame();
    ASSERT_EQ(f.width, 128);
    for (int x = 0; x < 128; ++x) {
        for (int y = 0; y < 64; ++y) {
            const uint8_t* p = f.at(x, y);
            // Skips the background and the dimmer edge pixels, whose blended colours would need
            // looser checks.
            if (p[0] < 200)
                continue;
            // Fully covered pixels have exactly the label's colour.
            if (p[0] == 255 && p[1] == 127 && p[2] == 0) {
                ++orange;
            } else if (p[2] != 0 || p[1] > p[0]) {
                // Untinted white lands here because its blue is not 0. A bright edge pixel such as
                // (220, 110, 0) has the right hue and counts as neither.
                ++other;
            }
        }
    }
    EXPECT_GT(orange, 20);
    EXPECT_EQ(other, 0);
}

// Lettering as on art: the label's colour inside an outline of its own colour and width, one
// picture, so a half-faded label shows no outline through its letters.
TEST_F(SpriteTest, OutlinedLabelFillsItsLettersInsideTheOutline) {
    LabelTTF* plain = LabelTTF::create("I", "SWEETASCANDY.TTF", 40);
    LabelTTF* label = LabelTTF::create("I", "SWEETASCANDY.TTF", 40);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(label, nullptr);
    label->setColor(engine::Color3B(255, 0, 0));
    label->setOutline(3, engine::Color3B(0, 0, 255));
    // The plain label is on no scene: the frames below free it, so its size is kept here.
    const Size plainSize = plain->getContentSize();
    // The outline of 3 adds to both sides: 3 + 3 = 6 in each direction.
    EXPECT_EQ(label->getContentSize().width, plainSize.width + 6);
    EXPECT_EQ(label->getContentSize().height, plainSize.height + 6);
    label->setPosition(64, 32);
    scene_->addChild(label);
    // Across the middle row: black, the outline, the letter, the outline, black.
    auto row = [this](int& outlineLeft, int& letter, uint8_t& letterRed) {
        // Draws anew on each call, so the row shows whatever was last set on the label.
        stepFrames(1);
        const Frame f = frame();
        outlineLeft = letter = 0;
        letterRed = 0;
        bool inLetter = false;
        for (int x = 0; x < 128; ++x) {
            const uint8_t* p = f.at(x, 32);
            // Counts blue only until the letter begins, which leaves out the outline on the right.
            // At half opacity blue stays below 200, so this count is of use only for the opaque
            // label.
            if (p[2] > 200 && p[0] < 30 && !inLetter && letter == 0)
                ++outlineLeft;
            if (p[0] > 100 && p[2] < 30) {
                inLetter = true;
                ++letter;
                letterRed = std::max(letterRed, p[0]);
            }
        }
    };
    int outlineLeft = 0, letter = 0;
    uint8_t red = 0;
    row(outlineLeft, letter, red);
    // One pixel of slack around the width of 3, for smoothed edges.
    EXPECT_GE(outlineLeft, 2);
    EXPECT_LE(outlineLeft, 4);
    EXPECT_GE(letter, 4);
    EXPECT_EQ(red, 255);

    label->setOpacity(128);
    row(outlineLeft, letter, red);
    EXPECT_GE(letter, 4);
    EXPECT_NEAR(red, 128, 2);  // the letter's own colour, faded; no blue under it
    const Frame f = frame();
    for (int x = 0; x < 128; ++x) {
        const uint8_t* p = f.at(x, 32);
        if (p[0] > 100) {
            // If the letter were blended over a separate blue outline, about half of the outline's
            // faded blue would show through: 128 * 127 / 255, near 64.
            EXPECT_LT(p[2], 10) << x;
        }
    }

    // A new colour fills the letters again; taking the outline away leaves plain text.
    label->setOpacity(255);
    label->setColor(engine::Color3B(0, 255, 0));
    stepFrames(1);
    // The centre of the window lies inside the stem of the "I". The temporary frame lives until
    // the end of this statement, so the pointer from `at` is still valid.
    EXPECT_EQ(frame().at(64, 32)[1], 255);
    label->setOutline(0, engine::Color3B());
    // Width 0 takes away the 6 extra pixels as well as the outline's colour.
    EXPECT_EQ(label->getContentSize().width, plainSize.width);
}

TEST_F(SpriteTest, LabelDrawsTheSameAfterTheDrawingStateIsRestored) {
    LabelTTF* label = LabelTTF::create("MMM", "SWEETASCANDY.TTF", 40);
    ASSERT_NE(label, nullptr);
    label->setPosition(64, 32);
    scene_->addChild(label);
    auto inkCount = [this] {
        stepFrames(1);
        const Frame f = frame();
        int ink = 0;
        // Four bytes per pixel, judged by red alone, which is enough for white text on black.
        for (size_t i = 0; i < f.rgba.size(); i += 4) ink += f.rgba[i] > 128 ? 1 : 0;
        return ink;
    };
    const int before = inkCount();
    // Guards the comparison below, which two blank frames would also pass.
    EXPECT_GT(before, 20);
    engine::Director::getInstance()->restoreDrawingState();
    // The count steps another frame, so the label has to be drawn again after the restore.
    EXPECT_EQ(inkCount(), before);
}

}  // namespace
