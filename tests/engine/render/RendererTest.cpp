// SPDX-License-Identifier: GPL-3.0-or-later
// Off-screen drawing: small scenes rendered and checked pixel by pixel.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/TestPictures.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Color4B;
using engine::Vec2;

// Draws small scenes and compares chosen pixels with colours worked out by hand. RenderTest gives
// its tests a 64 by 64 off-screen window, cleared to black and running scene_; a test adds nodes,
// steps a frame, then reads pixels in world coordinates, whose origin is bottom-left. Quad
// counters show which drawing path was taken, and captured log lines show how failures are
// reported. The WindowRenderer tests go without that fixture and open windows on SDL's dummy
// driver.
const Color4B kRed(255, 0, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kBlack(0, 0, 0, 255);

class RenderTest : public qtest::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        setDrawing(true);  // these tests read what each frame drew
        useWindowSize(64, 64);
        // With black behind the scene, a pixel that no node covers reads as kBlack, which is how
        // the tests prove that something ends where it should.
        engine::Director::getInstance()->setClearColor(kBlack);
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
    }

    // The returned path is also the name the picture is loaded by, so two sprites made from it
    // share a texture.
    std::string picture(const std::string& name, int w, int h, const Color4B& colour) {
        const std::string path = writableDir() + name;
        EXPECT_TRUE(qtest::writeSolidPicture(path, w, h, colour));
        return path;
    }

    // 20x4: red, with its right-most 4 columns blue, so direction and mirroring show.
    std::string arrowPicture() {
        const std::string path = writableDir() + "arrow.png";
        EXPECT_TRUE(
            qtest::writePicture(path, 20, 4, [](int x, int) { return x >= 16 ? kBlue : kRed; }));
        return path;
    }

    // Without a parent the sprite goes into scene_; with one, x and y are in the parent's space.
    // The result is a plain pointer, so a test that needs the sprite beyond its place in the scene
    // holds it in an engine::Ptr.
    engine::Sprite* addSprite(const std::string& path, float x, float y, int z = 0,
                              engine::Node* parent = nullptr) {
        engine::Sprite* sprite = engine::Sprite::create(path);
        EXPECT_NE(sprite, nullptr);
        if (!sprite)
            return nullptr;
        sprite->setPosition(x, y);
        (parent ? parent : scene_)->addChild(sprite, z);
        return sprite;
    }

    ::testing::AssertionResult pixelIs(int x, int y, const Color4B& want, int tolerance = 2) {
        uint8_t p[4] = {};
        if (!pixelAt(x, y, p))
            return ::testing::AssertionFailure() << "no pixel at " << x << "," << y;
        // Widened to int so that the difference can go below zero and the message prints numbers
        // instead of characters.
        const int got[3] = {p[0], p[1], p[2]};
        const int expected[3] = {want.r, want.g, want.b};
        for (int i = 0; i < 3; ++i) {
            if (std::abs(got[i] - expected[i]) > tolerance) {
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << " is (" << got[0] << "," << got[1] << ","
                       << got[2] << "), expected (" << expected[0] << "," << expected[1] << ","
                       << expected[2] << ")";
            }
        }
        return ::testing::AssertionSuccess();
    }

    engine::Scene* scene_ = nullptr;
};

TEST_F(RenderTest, SpriteIsCentredOnItsPositionByDefault) {
    // A 10 by 10 picture centred on (20, 30) covers x 15 to 25 and y 25 to 35. The red probes lie
    // at the centre and just inside two opposite corners, the black ones about two pixels beyond
    // the right, top and left edges.
    addSprite(picture("red.png", 10, 10, kRed), 20, 30);
    stepFrames(1);
    EXPECT_TRUE(pixelIs(20, 30, kRed));
    EXPECT_TRUE(pixelIs(16, 26, kRed));
    EXPECT_TRUE(pixelIs(24, 34, kRed));
    EXPECT_TRUE(pixelIs(27, 30, kBlack));
    EXPECT_TRUE(pixelIs(20, 37, kBlack));
    EXPECT_TRUE(pixelIs(13, 30, kBlack));
}

TEST_F(RenderTest, AnchorAtOriginPutsTheBottomLeftCornerOnThePosition) {
    engine::Sprite* sprite = addSprite(picture("red.png", 10, 10, kRed), 20, 30);
    // The square now covers x 20 to 30 and y 30 to 40. Were it still centred, (18, 28) would be
    // red and (28, 38) black.
    sprite->setAnchorPoint(Vec2(0, 0));
    stepFrames(1);
    EXPECT_TRUE(pixelIs(21, 31, kRed));
    EXPECT_TRUE(pixelIs(28, 38, kRed));
    EXPECT_TRUE(pixelIs(18, 28, kBlack));
    EXPECT_TRUE(pixelIs(31, 35, kBlack));
}

TEST_F(RenderTest, RotationIsClockwiseInWindowSpace) {
    // 90 degrees clockwise: the arrow's right (blue) end points down.
    engine::Sprite* sprite = addSprite(arrowPicture(), 32, 32);
    // Unrotated, blue is 6 to 10 pixels right of the centre. Turned, it is 6 to 10 below, at y 22
    // to 26, so y 24 is blue and the rest up to y 42 is red. The probes at x 24 and 40 would be
    // covered if the arrow still lay flat.
    sprite->setRotation(90);
    stepFrames(1);
    EXPECT_TRUE(pixelIs(32, 24, kBlue));
    EXPECT_TRUE(pixelIs(32, 36, kRed));
    EXPECT_TRUE(pixelIs(32, 40, kRed));
    EXPECT_TRUE(pixelIs(40, 32, kBlack));
    EXPECT_TRUE(pixelIs(24, 32, kBlack));
    // A turned rectangle is still a rectangle, so it must not be counted as skewed.
    EXPECT_EQ(renderer()->getSkewedQuadCount(), 0);
}

TEST_F(RenderTest, ScaleStretchesAboutTheAnchor) {
    engine::Sprite* sprite = addSprite(picture("red.png", 10, 10, kRed), 32, 32);
    // The square becomes 30 by 5 about its centre: x 17 to 47 and y 29.5 to 34.5. The two axes
    // differ so that swapping them would fail.
    sprite->setScaleX(3);
    sprite->setScaleY(0.5f);
    stepFrames(1);
    EXPECT_TRUE(pixelIs(18, 32, kRed));
    EXPECT_TRUE(pixelIs(45, 32, kRed));
    EXPECT_TRUE(pixelIs(32, 33, kRed));
    EXPECT_TRUE(pixelIs(49, 32, kBlack));
    EXPECT_TRUE(pixelIs(32, 37, kBlack));
    EXPECT_TRUE(pixelIs(32, 27, kBlack));
}

TEST_F(RenderTest, MirroringByNegativeScaleAndFlipFlags) {
    // Negative scaleX and flipX each mirror once, so together they cancel. Negative scaleY alone
    // leaves left and right as they were, but with a half turn it amounts to a horizontal mirror,
    // hence the blue on the left in the last row. The arrow's rows are all alike, so a vertical
    // mirror does not show by itself.
    struct Case {
        float scaleX, scaleY, rotation;
        bool flipX;
        bool blueOnLeft;
    };
    const Case cases[] = {
        {1, 1, 0, false, false},   {-1, 1, 0, false, true},  {1, 1, 0, true, true},
        {-1, 1, 0, true, false},   {1, -1, 0, false, false}, {-1, -1, 0, false, true},
        {1, -1, 180, false, true},
    };
    const std::string path = arrowPicture();
    for (const Case& c : cases) {
        // Without this the sprites of earlier cases would pile up at the same place.
        scene_->removeAllChildren();
        engine::Sprite* sprite = addSprite(path, 32, 32);
        sprite->setScaleX(c.scaleX);
        sprite->setScaleY(c.scaleY);
        sprite->setRotation(c.rotation);
        sprite->setFlipX(c.flipX);
        stepFrames(1);
        SCOPED_TRACE(::testing::Message() << "scale " << c.scaleX << "," << c.scaleY << " rotation "
                                          << c.rotation << " flipX " << c.flipX);
        // The arrow spans x 22 to 42. Its blue end takes 38 to 42, or 22 to 26 when mirrored, so
        // 24 and 40 sit in the middle of the two possible ends.
        EXPECT_TRUE(pixelIs(24, 32, c.blueOnLeft ? kBlue : kRed));
        EXPECT_TRUE(pixelIs(40, 32, c.blueOnLeft ? kRed : kBlue));
        // The arrow is 4 high and covers y 30 to 34, so y 36 must stay clear however it is
        // mirrored.
        EXPECT_TRUE(pixelIs(32, 36, kBlack));
    }
}

TEST_F(RenderTest, OpacityBlendsAndColourTints) {
    engine::Sprite* faded = addSprite(picture("red.png", 10, 10, kRed), 16, 32);
    faded->setOpacity(128);
    engine::Sprite* tinted =
        addSprite(picture("white.png", 10, 10, Color4B(255, 255, 255, 255)), 48, 32);
    tinted->setColor(engine::Color3B(0, 255, 0));
    stepFrames(1);
    // Opacity 128 over black gives 255 * 128 / 255 = 128 of red. The tint multiplies channel by
    // channel, so white times (0, 255, 0) is pure green.
    EXPECT_TRUE(pixelIs(16, 32, Color4B(128, 0, 0, 255), 3));
    EXPECT_TRUE(pixelIs(48, 32, Color4B(0, 255, 0, 255)));
}

TEST_F(RenderTest, PictureAlphaBlendsOverWhatIsBelow) {
    addSprite(picture("blue.png", 20, 20, kBlue), 32, 32);
    addSprite(picture("glass.png", 20, 20, Color4B(255, 0, 0, 128)), 32, 32);
    stepFrames(1);
    // Alpha 128 is about 0.502 of full: red gives 255 * 0.502 = 128 and the blue below keeps 255 *
    // 0.498 = 127. The wider tolerance leaves room for rounding.
    EXPECT_TRUE(pixelIs(32, 32, Color4B(128, 0, 127, 255), 3));
}

TEST_F(RenderTest, PictureWithoutAlphaIsCopiedOpaqueAndStillFades) {
    // A JPEG has no alpha channel: drawn whole it covers, faded it blends.
    const std::string jpeg = writableDir() + "red.jpg";
    // 24 bits with no alpha channel, so nothing about transparency reaches the saved file.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 0, 0));
    ASSERT_EQ(IMG_SaveJPG(surface, jpeg.c_str(), 95), 0);
    SDL_FreeSurface(surface);
    const std::string blue = picture("blue.png", 16, 16, kBlue);
    addSprite(blue, 16, 32);
    addSprite(jpeg, 16, 32);
    addSprite(blue, 48, 32);
    // Both JPEG sprites use the same path and so the same texture, one opaque and one faded within
    // a single frame. Blending therefore has to be settled for each draw, not once for the
    // texture.
    engine::Sprite* faded = addSprite(jpeg, 48, 32);
    faded->setOpacity(128);
    stepFrames(1);
    // JPEG is lossy, so even the plain red may come back a little off; hence the tolerance of 4.
    EXPECT_TRUE(pixelIs(16, 32, kRed, 4));
    EXPECT_TRUE(pixelIs(48, 32, Color4B(128, 0, 127, 255), 4));
    // Back to full opacity, the same texture covers again.
    faded->setOpacity(255);
    stepFrames(1);
    EXPECT_TRUE(pixelIs(48, 32, kRed, 4));
}

TEST_F(RenderTest, DrawOrderFollowsZThenInsertion) {
    const std::string red = picture("red.png", 10, 10, kRed);
    const std::string blue = picture("blue.png", 10, 10, kBlue);
    // Higher z covers although added first.
    addSprite(blue, 10, 32, 1);
    addSprite(red, 10, 32, 0);
    // Equal z: the later one covers.
    addSprite(red, 30, 32, 0);
    addSprite(blue, 30, 32, 0);
    // A child with negative z is drawn under its parent, a positive one over it.
    engine::Sprite* parent = addSprite(red, 50, 20);
    // (5, 5) is measured from the parent's bottom-left corner, which is the middle of a 10 by 10
    // parent. Child and parent thus cover the same pixels, and the colour seen tells which was
    // drawn last.
    addSprite(blue, 5, 5, -1, parent);
    engine::Sprite* over = addSprite(red, 50, 44);
    addSprite(blue, 5, 5, 1, over);
    stepFrames(1);
    EXPECT_TRUE(pixelIs(10, 32, kBlue));
    EXPECT_TRUE(pixelIs(30, 32, kBlue));
    EXPECT_TRUE(pixelIs(50, 20, kRed));
    EXPECT_TRUE(pixelIs(50, 44, kBlue));
}

TEST_F(RenderTest, TextureRectLargerThanThePictureCoversTheWindow) {
    const Color4B dark(20, 20, 20, 255);
    engine::Sprite* sheet = addSprite(picture("dark.png", 4, 4, dark), 0, 0);
    sheet->setAnchorPoint(Vec2(0, 0));
    // The rectangle asks for 64 by 64 of a picture that is 4 by 4. The sprite takes its size from
    // the rectangle, and the single colour has to reach the whole area.
    sheet->setTextureRect(engine::Rect(0, 0, 64, 64));
    EXPECT_EQ(sheet->getContentSize(), engine::Size(64, 64));
    // White behind the dark sprite makes a gap plain: an uncovered pixel would read 255 instead of
    // 20.
    engine::Director::getInstance()->setClearColor(Color4B(255, 255, 255, 255));
    stepFrames(1);
    // The four corners catch a sprite that falls one pixel short on a side, the centre one that
    // has a hole.
    for (const Vec2& p : {Vec2(0, 0), Vec2(63, 63), Vec2(0, 63), Vec2(63, 0), Vec2(32, 32)}) {
        EXPECT_TRUE(pixelIs(int(p.x), int(p.y), dark));
    }
}

TEST_F(RenderTest, SkewedTransformTakesTheGeometryPath) {
    // A rotated child of a parent scaled on one axis only is no longer a rectangle.
    engine::Node* parent = engine::Node::create();
    parent->setScaleX(2);
    scene_->addChild(parent);
    // The parent doubles x, so the sprite's 16 lands at 32. Turned by 45 degrees, the square
    // stands on a corner and is then stretched to a rhombus reaching about 14 pixels to each side,
    // x 18 to 46, which stays clear of the blue square at 47 to 57.
    engine::Sprite* skewed = addSprite(picture("red.png", 10, 10, kRed), 16, 32, 0, parent);
    skewed->setRotation(45);
    addSprite(picture("blue.png", 10, 10, kBlue), 52, 32);
    stepFrames(1);
    // The skewed quad is part of the total as well: two quads in all, one of them skewed.
    EXPECT_EQ(renderer()->getQuadCount(), 2);
    EXPECT_EQ(renderer()->getSkewedQuadCount(), 1);
    EXPECT_TRUE(pixelIs(32, 32, kRed));
    EXPECT_TRUE(pixelIs(52, 32, kBlue));
}

TEST_F(RenderTest, ColourLayerFillsItsRectangle) {
    engine::LayerColor* layer = engine::LayerColor::create(Color4B(0, 255, 0, 255), 20, 10);
    ASSERT_NE(layer, nullptr);
    // A colour layer is placed by its bottom-left corner, not its centre, so this one covers x 10
    // to 30 and y 10 to 20. (29, 19) is its last pixel inside.
    layer->setPosition(10, 10);
    scene_->addChild(layer);
    // Created without a size, a layer takes that of the window, as the check of 64 by 64 shows. It
    // is then cut down to a band from y 40 to 60, and white at alpha 128 over black gives 128 in
    // each channel.
    engine::LayerColor* half = engine::LayerColor::create(Color4B(255, 255, 255, 128));
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->getContentSize(), engine::Size(64, 64));
    half->setContentSize(engine::Size(64, 20));
    half->setPosition(0, 40);
    scene_->addChild(half);
    // This one covers the whole window and is added last, so any trace of it would spoil the
    // probes below.
    engine::LayerColor* clear = engine::LayerColor::create(Color4B(255, 0, 0, 0));
    scene_->addChild(clear);
    stepFrames(1);
    EXPECT_TRUE(pixelIs(11, 11, Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(pixelIs(29, 19, Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(pixelIs(31, 15, kBlack));
    EXPECT_TRUE(pixelIs(15, 21, kBlack));
    EXPECT_TRUE(pixelIs(32, 50, Color4B(128, 128, 128, 255), 3));
    EXPECT_EQ(renderer()->getQuadCount(), 2);  // the clear layer draws nothing
}

TEST_F(RenderTest, RenderTextureSavesAPngOfTheRequestedSize) {
    // The square covers x 0 to 10 and y 20 to 30, which fits the 40 by 30 target exactly at its
    // top edge.
    addSprite(picture("red.png", 10, 10, kRed), 5, 25);  // near the target's top-left
    stepFrames(1);
    engine::RenderTexture* target = engine::RenderTexture::create(40, 30);
    ASSERT_NE(target, nullptr);
    // What is visited between begin and end goes into the target instead of the window, and the
    // file is saved after end.
    target->begin();
    target->visitNode(scene_);
    target->end();
    ASSERT_TRUE(target->saveToFile("shot.png"));

    // A bare file name given to saveToFile ends up in the writable folder, so it is read back from
    // there.
    SDL_Surface* loaded = IMG_Load((writableDir() + "shot.png").c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 40);
    EXPECT_EQ(loaded->h, 30);
    // IMG_Load picks the pixel format itself. Converting to RGBA32 fixes the byte order, so offset
    // 0 is red and offset 3 is alpha.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    auto at = [&](int x, int row) {
        // Steps by pitch, since a surface row may be longer than its pixels need.
        return static_cast<const uint8_t*>(rgba->pixels) + row * rgba->pitch + x * 4;
    };
    // World (5, 25) is row 30 - 1 - 25 = 4 of the picture; the rest is transparent.
    EXPECT_EQ(at(5, 4)[0], 255);
    EXPECT_EQ(at(5, 4)[3], 255);
    EXPECT_EQ(at(30, 20)[3], 0);
    SDL_FreeSurface(rgba);

    // Drawing into the target left the window's frame alone.
    EXPECT_TRUE(pixelIs(5, 25, kRed));
    EXPECT_TRUE(pixelIs(40, 10, kBlack));
}

TEST_F(RenderTest, RenderTextureSaveToAnUnwritablePlaceFailsWithOneLine) {
    engine::RenderTexture* target = engine::RenderTexture::create(8, 8);
    ASSERT_NE(target, nullptr);
    // The folder is not created for the caller: the save gives false and logs one line naming the
    // full path.
    const std::string path = writableDir() + "no-such-dir/shot.png";
    EXPECT_FALSE(target->saveToPath(path));
    EXPECT_EQ(logCount("RenderTexture: cannot save \"" + path + "\""), 1);
    // A side of zero is refused at creation, so there is no target object to save from.
    EXPECT_EQ(engine::RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(logCount("RenderTexture: bad target size 0x10"), 1);
}

TEST_F(RenderTest, MissingPictureGivesNullAndOneLogLine) {
    EXPECT_EQ(engine::Sprite::create("Missing Picture.png"), nullptr);
    // Asking twice must not log twice, since a game may request the same absent picture again and
    // again.
    EXPECT_EQ(engine::Sprite::create("Missing Picture.png"), nullptr);
    EXPECT_EQ(logCount("TextureCache: cannot load picture \"Missing Picture.png\""), 1);
    // Shows that the sprite adds no complaint of its own on top of the cache's.
    EXPECT_EQ(logLines().size(), 1u);

    // A file that is not a picture fails the same way.
    const std::string junk = writableDir() + "junk.png";
    std::ofstream(junk) << "not a picture";
    EXPECT_EQ(engine::Sprite::create(junk), nullptr);
    EXPECT_EQ(logCount("TextureCache: cannot load picture \"" + junk + "\""), 1);
    stepFrames(2);  // a scene with nothing in it still draws
}

TEST_F(RenderTest, CacheSharesOneTexturePerName) {
    const std::string path = picture("red.png", 10, 10, kRed);
    engine::Sprite* a = engine::Sprite::create(path);
    engine::Sprite* b = engine::Sprite::create(path);
    ASSERT_TRUE(a && b);
    // The same address, not just equal pictures: the second sprite did not load the file again.
    // The size of 1 below also needs a cache that was empty when the test began.
    EXPECT_EQ(a->getTexture(), b->getTexture());
    EXPECT_EQ(engine::TextureCache::shared().size(), 1u);
}

TEST_F(RenderTest, TexturesDrawAgainAfterTheDrawingStateIsRestored) {
    addSprite(picture("red.png", 10, 10, kRed), 20, 20);
    stepFrames(1);
    // The sprite is not made again or reloaded by the test, so its existing texture has to be
    // drawable after the restore.
    engine::Director::getInstance()->restoreDrawingState();
    stepFrames(1);
    EXPECT_TRUE(pixelIs(20, 20, kRed));
}

TEST_F(RenderTest, TexturesOutliveTheirRenderer) {
    // A sprite kept past its renderer draws nothing (and frees cleanly) on the next one.
    engine::Ptr<engine::Sprite> kept = addSprite(picture("red.png", 10, 10, kRed), 20, 20);
    useWindowSize(64, 64);
    stepFrames(1);
    // scene_ still runs after the change, as the fresh sprite added to it below is drawn. Black
    // here therefore means the old texture was skipped.
    EXPECT_TRUE(pixelIs(20, 20, kBlack));
    // The cache starts again on the new renderer.
    engine::Sprite* fresh = addSprite(writableDir() + "red.png", 40, 40);
    ASSERT_NE(fresh, nullptr);
    // The old texture is still held by kept, so its address cannot have been reused and the
    // comparison is a fair one.
    EXPECT_NE(fresh->getTexture(), kept->getTexture());
    stepFrames(1);
    EXPECT_TRUE(pixelIs(40, 40, kRed));
}

TEST_F(RenderTest, TextureOfAnotherBackendDrawsNothing) {
    int foreign = 0;  // a handle this backend did not make
    engine::Ptr<engine::Texture> texture(new engine::Texture(8, 8, &foreign, "x", ""));
    // A new Texture starts with one reference and the Ptr adds its own. Giving up the first leaves
    // the Ptr to decide when this side lets go; without it the texture would leak.
    texture->release();
    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture.get());
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(32, 32);
    scene_->addChild(sprite);
    stepFrames(1);
    // The draw is dropped before it is counted, not merely drawn invisibly.
    EXPECT_EQ(renderer()->getQuadCount(), 0);
    EXPECT_TRUE(pixelIs(32, 32, kBlack));
}

TEST_F(RenderTest, FrameSavesAsPng) {
    addSprite(picture("red.png", 10, 10, kRed), 20, 20);
    stepFrames(1);
    const std::string path = writableDir() + "frame.png";
    ASSERT_TRUE(renderer()->saveFramePng(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 64);
    EXPECT_EQ(loaded->h, 64);
    SDL_FreeSurface(loaded);
    // A missing folder gives false, so a caller can tell that no picture was saved.
    EXPECT_FALSE(renderer()->saveFramePng(writableDir() + "missing/frame.png"));
}

// Window backend ------------------------------------------------------------------

TEST(WindowRenderer, NoDisplayGivesNullAndOneLine) {
    int lines = 0;
    // The sink holds a reference to the local lines, so the old one has to be put back before this
    // function returns.
    engine::LogSink old = engine::setLogSink([&](const std::string&) { ++lines; });
    const char* saved = std::getenv("SDL_VIDEODRIVER");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string previous = saved ? saved : "";
    setenv("SDL_VIDEODRIVER", "no-such-display", 1);
    std::unique_ptr<engine::Renderer> window = engine::Renderer::createWindow({});
    // A variable that was unset is removed again rather than set to an empty text, so later tests
    // find the environment as it was.
    if (saved) {
        setenv("SDL_VIDEODRIVER", previous.c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
    engine::setLogSink(old);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(lines, 1);
}

TEST(WindowRenderer, OpensAtTheAskedSizeOnTheDummyDriver) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine::WindowOptions options;
    options.width = 320;
    options.height = 200;
    std::unique_ptr<engine::Renderer> window = engine::Renderer::createWindow(options);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isOffscreen());
    EXPECT_EQ(window->getOutputSize(), engine::Size(320, 200));
    window->beginFrame(Color4B(0, 0, 255, 255));
    // The identity transform puts the rectangle's corner at the world origin, so it covers (0, 0)
    // to (10, 10) at the bottom-left.
    window->fillRect(engine::Size(10, 10), engine::Affine::identity(), kRed);
    window->endFrame();
    EXPECT_EQ(window->getQuadCount(), 1);
    // The presented frame can still be read back, bottom-left red square on blue.
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(window->readPixels(rgba, w, h));
    ASSERT_EQ(w, 320);
    ASSERT_EQ(h, 200);
    // Rows are stored from the top while y counts from the bottom. For (5, 5) the row is 200 - 1 -
    // 5 = 194 and the byte offset (194 * 320 + 5) * 4 = 248340.
    auto at = [&](int x, int y) { return &rgba[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4]; };
    EXPECT_EQ(at(5, 5)[0], 255);
    EXPECT_EQ(at(5, 5)[2], 0);
    EXPECT_EQ(at(50, 50)[0], 0);
    EXPECT_EQ(at(50, 50)[2], 255);
}

// The frame keeps its size in a window of another shape: it is scaled into the present area
// and the rest of the window is black. Read from the window's own surface (the dummy driver
// draws in software).
TEST(WindowRenderer, ShowsTheFrameScaledIntoThePresentAreaWithBlackBars) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine::WindowOptions options;
    options.width = 160;
    options.height = 100;
    std::unique_ptr<engine::Renderer> window = engine::Renderer::createWindow(options);
    ASSERT_NE(window, nullptr);
    // The id leads to SDL's own window, so the test can resize it and read it without going
    // through the engine.
    SDL_Window* sdlWindow = SDL_GetWindowFromID(window->getWindowId());
    ASSERT_NE(sdlWindow, nullptr);
    // Three times as wide and equally high, so a frame of 160 by 100 leaves room at the sides
    // only. Pumping events lets SDL deliver the size change before the area is set.
    SDL_SetWindowSize(sdlWindow, 480, 100);
    SDL_PumpEvents();
    // The frame one to one in the middle third: bars of 160 pixels on each side.
    window->setPresentArea(engine::Rect(160, 0, 160, 100));
    EXPECT_EQ(window->getOutputSize(), engine::Size(160, 100)) << "the frame kept its size";
    window->beginFrame(Color4B(0, 0, 255, 255));
    window->fillRect(engine::Size(20, 20), engine::Affine::identity(), kRed);
    window->endFrame();

    // This surface belongs to the window and is not freed here; the converted copy is.
    SDL_Surface* shown = SDL_GetWindowSurface(sdlWindow);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->w, 480);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shown, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgba, nullptr);
    auto at = [&](int x, int y) {  // top-left origin
        return static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    };
    struct Spot {
        const char* what;
        int x, y;
        uint8_t r, g, b;
    };
    // The picture fills x 160 to 320. Its red square takes x 160 to 180 and, counted from the top,
    // rows 80 to 100, so (165, 95) is red and (190, 95) already blue. The bars must be black even
    // though the frame is cleared to blue.
    const Spot spots[] = {
        {"left bar", 40, 50, 0, 0, 0},
        {"right bar", 440, 50, 0, 0, 0},
        {"picture", 240, 50, 0, 0, 255},
        {"the red square, bottom-left of the picture", 165, 95, 255, 0, 0},
        {"just right of the square", 190, 95, 0, 0, 255},
    };
    for (const Spot& s : spots) {
        const uint8_t* p = at(s.x, s.y);
        EXPECT_EQ(p[0], s.r) << s.what;
        EXPECT_EQ(p[1], s.g) << s.what;
        EXPECT_EQ(p[2], s.b) << s.what;
    }
    SDL_FreeSurface(rgba);
}

}  // namespace
