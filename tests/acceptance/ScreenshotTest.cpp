// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the title screen and of level select at rest, drawn by the real game on the
// off-screen renderer. They go to the test's own folder, or to $QUENNET_SCREENSHOT_DIR when set
// (that is how the pictures in docs/screenshots are made).
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "game/menus/LevelSelect.h"
#include "game/menus/MenuPanel.h"
#include "tests/acceptance/RoundFixture.h"
#include "tests/support/WindowBox.h"

namespace {

using qtest::RoundFixture;

class ScreenshotTest : public RoundFixture {
  protected:
    void SetUp() override {
        RoundFixture::SetUp();
        engine::Director::getInstance()->setDrawingEnabled(true);
        const char* dir = std::getenv("QUENNET_SCREENSHOT_DIR");
        folder_ = dir && *dir ? std::string(dir) + "/" : writableDir();
    }
    // Saves the last frame and reads it back: its size, or (0, 0).
    engine::Size save(const std::string& name) {
        const std::string path = folder_ + name;
        if (!saveScreenshot(path))
            return {};
        SDL_Surface* picture = IMG_Load(path.c_str());
        if (!picture)
            return {};
        const engine::Size size(float(picture->w), float(picture->h));
        SDL_FreeSurface(picture);
        return size;
    }
    bool insideWindow(const engine::Rect& r) const {
        const engine::Size w = windowSize();
        return r.origin.x >= -0.5f && r.origin.y >= -0.5f &&
               r.origin.x + r.size.width <= w.width + 0.5f &&
               r.origin.y + r.size.height <= w.height + 0.5f;
    }
    static std::string describe(const engine::Rect& r) {
        return "(" + std::to_string(int(r.origin.x)) + ", " + std::to_string(int(r.origin.y)) +
               ") to (" + std::to_string(int(r.origin.x + r.size.width)) + ", " +
               std::to_string(int(r.origin.y + r.size.height)) + ")";
    }
    // Every picture of a menu item under root that reaches past the window's edges.
    std::vector<std::string> clippedButtons(engine::Node* root) const {
        std::vector<std::string> clipped;
        forEachNode(root, [&](engine::Node* node) {
            auto* sprite = dynamic_cast<engine::Sprite*>(node);
            if (!sprite || !dynamic_cast<engine::MenuItem*>(sprite->getParent()) ||
                !sprite->isVisible())
                return;
            // Level buttons ride on the draggable rows; only the fixed buttons count here.
            if (dynamic_cast<MenuPanel*>(sprite->getParent()->getParent()))
                return;
            const engine::Rect box = qtest::windowBox(sprite);
            if (!insideWindow(box))
                clipped.push_back(sprite->getFileName() + " " + describe(box));
        });
        return clipped;
    }
    std::string folder_;
};

TEST_F(ScreenshotTest, TitleAndLevelSelect) {
    ASSERT_TRUE(startGame());
    stepFrames(2);
    EXPECT_EQ(save("title.png"), engine::Size(1024, 768));

    tap(playSpot());
    stepFrames(1);
    ASSERT_NE(levelSelect(), nullptr);
    // Only the last frame is looked at: the others need not be drawn.
    engine::Director::getInstance()->setDrawingEnabled(false);
    stepSeconds(3);
    engine::Director::getInstance()->setDrawingEnabled(true);
    stepFrames(1);
    EXPECT_EQ(save("level-select.png"), engine::Size(1024, 768));

    // At rest each row starts at the window's left edge: its first three buttons, badges
    // included, are wholly on the window.
    LevelSelect* screen = levelSelect();
    for (int first : {1, 7}) {
        for (int level = first; level < first + 3; ++level) {
            const engine::Rect box = qtest::windowBox(screen->getLevelButton(level));
            EXPECT_TRUE(insideWindow(box)) << "level " << level << " at " << describe(box);
        }
    }
}

// The fixed buttons of the title screen and of level select are drawn whole on a 1024 x 768
// window: none is cut by an edge.
TEST_F(ScreenshotTest, FixedButtonsAreWhollyOnTheWindow) {
    engine::Director::getInstance()->setDrawingEnabled(false);
    ASSERT_TRUE(startGame());
    EXPECT_EQ(clippedButtons(runningScene()), std::vector<std::string>{});
    tap(playSpot());
    stepFrames(1);
    ASSERT_NE(levelSelect(), nullptr);
    stepSeconds(3);
    EXPECT_EQ(clippedButtons(runningScene()), std::vector<std::string>{});
}

}  // namespace
