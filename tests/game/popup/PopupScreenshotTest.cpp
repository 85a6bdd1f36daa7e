// SPDX-License-Identifier: GPL-3.0-or-later
// The popup as a player sees it, over the real screens beneath it. The pictures go to
// $QUENNET_SCREENSHOT_DIR when set (docs/screenshots is made from them), else to the test's
// own folder.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/render/sdl/Renderer.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/app/Globals.h"
#include "game/app/SceneManager.h"
#include "game/app/SettingsKeys.h"
#include "game/menus/LevelSelect.h"
#include "game/play/PlayScreen.h"
#include "tests/game/popup/PopupFixture.h"

namespace qtest {
namespace {

class PopupScreenshotTest : public PopupFixture {
  protected:
    std::string outputPath(const std::string& name) const {
        const char* dir = std::getenv("QUENNET_SCREENSHOT_DIR");
        return (dir && *dir ? std::string(dir) + "/" : writableDir()) + name;
    }
    // The frame differs from plain black where the popup's picture is.
    void expectDrawnAt(const engine::Vec2& p) {
        uint8_t rgba[4] = {};
        ASSERT_TRUE(pixelAt(int(p.x), int(p.y), rgba));
        EXPECT_GT(int(rgba[0]) + rgba[1] + rgba[2], 60) << p.x << "," << p.y;
    }
    // A node's content rectangle in window coordinates (rotation included, as its corners).
    static engine::Rect worldBox(const engine::Node* node) {
        const engine::Size s = node->getContentSize();
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const engine::Vec2& c : {engine::Vec2(0, 0), engine::Vec2(s.width, 0),
                                      engine::Vec2(0, s.height), engine::Vec2(s.width, s.height)}) {
            const engine::Vec2 p = node->convertToWorldSpace(c);
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        return engine::Rect(x0, y0, x1 - x0, y1 - y0);
    }
};

TEST_F(PopupScreenshotTest, ChooserOverLevelSelect) {
    createDatabase();
    setStar(1, 1, 3);
    setStar(1, 2, 2);
    TAG_IS_TOUCH_ENABLED = 1;
    SceneManager::goLevelSelect();
    stepFrames(1);
    auto* select = dynamic_cast<LevelSelect*>(runningScene()->getChildren()[0]);
    ASSERT_NE(select, nullptr);
    stepSeconds(1.6);
    tap(centreOf(select->getLevelButton(1)));
    auto* popup = dynamic_cast<RingAlert*>(select->getChildByTag(kPopupTag));
    ASSERT_NE(popup, nullptr);
    stepSeconds(1.2);  // faded in, the shadows half way through their step
    const std::string path = outputPath("popup-chooser.png");
    ASSERT_TRUE(saveScreenshot(path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    expectDrawnAt(centreOf(popup->getBackdrop()));
    expectDrawnAt(centreOf(popup->getStar(1, 1)));
}

TEST_F(PopupScreenshotTest, ResultsWithBalloonsOverThePlayScreen) {
    createDatabase();
    engine::UserDefault::shared().setIntegerForKey(SettingsKey::LevelTypeOfimage, 1);
    SceneManager::goLevel3();
    stepFrames(1);
    auto* play = dynamic_cast<PlayScreen*>(runningScene()->getChildren()[0]);
    ASSERT_NE(play, nullptr);
    engine::UserDefault::shared().setIntegerForKey(SettingsKey::WrongObject, 3);
    AlertIndex = 15;
    RingAlert* popup = RingAlert::create();
    ASSERT_NE(popup, nullptr);
    play->addChild(popup, INT_MAX, kPopupTag);
    stepSeconds(3.2);  // the panel is down, six balloons on their way
    const std::string path = outputPath("popup-results.png");
    ASSERT_TRUE(saveScreenshot(path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    expectDrawnAt(centreOf(popup->getBackdrop()));
    expectDrawnAt(centreOf(popup->getBalloon(6)));
}

// The balloons fly at half their pictures' size: after a steady while they are drawn from
// half-size copies, and look as they did (a few levels per pixel at most).
TEST_F(PopupScreenshotTest, BalloonsFromTheirHalfSizeCopiesLookTheSame) {
    auto* sdl = dynamic_cast<engine::sdl::Renderer*>(renderer());
    ASSERT_NE(sdl, nullptr);
    ASSERT_NE(openResults(0, 2, 1), nullptr);
    RingAlert* popup = popupOnHost();
    stepSeconds(3.5);  // every balloon on its way, most on the window
    engine::Director* director = engine::Director::getInstance();
    auto frame = [&] {
        director->drawScene();
        std::vector<uint8_t> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(sdl->readPixels(pixels, w, h));
        return pixels;
    };
    sdl->setHalfSizeCopies(false);
    const std::vector<uint8_t> scaled = frame();
    sdl->setHalfSizeCopies(true);
    for (int i = 0; i < engine::sdl::Renderer::kSteadyDraws; ++i) director->drawScene();
    int onWindow = 0;
    for (int k = 1; k <= RingAlert::kBalloonCount; ++k) {
        engine::Sprite* balloon = popup->getBalloon(k);
        ASSERT_NE(balloon, nullptr);
        const engine::Rect box = balloon->getBoundingBox();
        if (box.getMaxY() < 0 || box.getMinY() > windowSize().height)
            continue;  // culled, so never drawn small
        ++onWindow;
        EXPECT_TRUE(sdl->hasHalfSizeLevel(balloon->getTexture())) << "balloon " << k;
    }
    EXPECT_GE(onWindow, 6);
    const std::vector<uint8_t> fromLevels = frame();
    ASSERT_EQ(scaled.size(), fromLevels.size());
    int largest = 0;
    for (size_t i = 0; i < scaled.size(); ++i)
        largest = std::max(largest, std::abs(int(scaled[i]) - int(fromLevels[i])));
    EXPECT_LE(largest, 4);
}

// At each window shape the tests use, the panel carries its labels and stars: every part lies
// on the panel's picture (the parts follow the window's bottom edge, the panel its centre).
TEST_F(PopupScreenshotTest, ResultsPanelHoldsItsPartsAtEveryWindowShape) {
    const int sizes[][2] = {{1024, 768}, {1136, 640}, {1024, 1024}};
    createDatabase();
    for (const auto& size : sizes) {
        const std::string name =
            "results-" + std::to_string(size[0]) + "x" + std::to_string(size[1]) + ".png";
        SCOPED_TRACE(name);
        useWindowSize(size[0], size[1]);
        engine::UserDefault::shared().setIntegerForKey(SettingsKey::LevelTypeOfimage, 2);
        engine::UserDefault::shared().setIntegerForKey(SettingsKey::WrongObject, 0);
        SceneManager::goLevel8();
        stepFrames(1);
        auto* play = dynamic_cast<PlayScreen*>(runningScene()->getChildren()[0]);
        ASSERT_NE(play, nullptr);
        AlertIndex = 15;
        RingAlert* popup = RingAlert::create();
        ASSERT_NE(popup, nullptr);
        play->addChild(popup, INT_MAX, kPopupTag);
        stepSeconds(2.3);  // the panel is down and the three stars given
        ASSERT_TRUE(saveScreenshot(outputPath(name)));
        const engine::Rect panel = worldBox(popup->getBackdrop());
        const engine::Node* parts[] = {popup->getScoreLabel(), popup->getOutOfLabel(),
                                       popup->getGradeLabel(), popup->getStar(1, 1),
                                       popup->getStar(1, 2),   popup->getStar(1, 3)};
        for (const engine::Node* part : parts) {
            const engine::Rect box = worldBox(part);
            EXPECT_TRUE(panel.containsPoint(box.origin) &&
                        panel.containsPoint(engine::Vec2(box.getMaxX(), box.getMaxY())))
                << "part at " << box.origin.x << "," << box.origin.y;
        }
        expectDrawnAt(centreOf(popup->getStar(1, 3)));
    }
}

}  // namespace
}  // namespace qtest
