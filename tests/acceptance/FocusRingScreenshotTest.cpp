// SPDX-License-Identifier: GPL-3.0-or-later
// The focus ring on every screen, drawn by the real game on the off-screen renderer and read
// back: its three bands (dark, bright, dark) stand around the focused target above whatever
// the screen draws. The pictures go to the test's folder, or to $QUENNET_SCREENSHOT_DIR.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/director/Director.h"
#include "engine/input/FocusManager.h"
#include "engine/input/FocusRing.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/app/SettingsKeys.h"
#include "game/menus/LevelSelect.h"
#include "game/play/PlayScreen.h"
#include "game/popup/RingAlert.h"
#include "tests/acceptance/RoundFixture.h"

namespace {

using engine::FocusManager;
using qtest::RoundFixture;

// Walks the real game from the title through level select, the chooser and a play screen to the
// results, using the focus instead of taps, and samples the ring's pixels along the way. SetUp
// turns drawing on, a focus move or moveTo picks the target, and expectRing steps the frames,
// saves the picture and probes it. The stops must run in this order, because activating the
// focused target is what opens the next screen.
class FocusRingScreenshotTest : public RoundFixture {
  protected:
    void SetUp() override {
        RoundFixture::SetUp();
        // RoundFixture::SetUp turns drawing off, so this must come after it, or there would be no
        // drawn frame to read back.
        engine::Director::getInstance()->setDrawingEnabled(true);
        const char* dir = std::getenv("QUENNET_SCREENSHOT_DIR");
        // An unset and an empty variable both fall back to writableDir(). The slash is added
        // because expectRing joins folder and name with nothing between.
        folder_ = dir && *dir ? std::string(dir) + "/" : writableDir();
    }
    FocusManager& focus() { return FocusManager::shared(); }
    bool moveTo(const engine::Node* node) {
        // The limit of 40 moves keeps an unreachable node from looping forever. A node that
        // already has the focus costs no move.
        for (int i = 0; i < 40 && focus().getFocusedNode() != node; ++i) focus().moveNext();
        return focus().getFocusedNode() == node;
    }
    // Lets the pulse end, saves the frame, and checks the bands across the ring's left and
    // bottom edges: dark, bright, dark, whatever lies beneath.
    void expectRing(const std::string& name) {
        stepFrames(70);
        engine::FocusRing* ring = focus().getRing();
        // A failed ASSERT here leaves only expectRing, so the test goes on to the later screens.
        ASSERT_NE(ring, nullptr);
        ASSERT_TRUE(ring->isShown()) << name;
        ASSERT_TRUE(saveScreenshot(folder_ + name)) << name;
        const engine::Rect r = ring->getOuterRect();
        const int band = int(engine::FocusRing::kBand);
        const int midX = int(r.getMidX()), midY = int(r.getMidY());
        struct Probe {
            int x, y;
        };
        const Probe edges[] = {{int(r.getMinX()), midY}, {midX, int(r.getMinY())}};
        for (int e = 0; e < 2; ++e) {
            for (int b = 0; b < 3; ++b) {
                // Steps inward from the outer edge to the middle of band b: if a band were 4 wide,
                // the probes would sit 2, 6 and 10 in. Edge 0 steps right, edge 1 steps up.
                const int step = b * band + band / 2;
                const int x = edges[e].x + (e == 0 ? step : 0);
                const int y = edges[e].y + (e == 1 ? step : 0);
                uint8_t px[4];
                ASSERT_TRUE(pixelAt(x, y, px));
                // Only the dark bands use the sum: 20, 20, 19 passes, 20, 20, 20 does not.
                const int sum = px[0] + px[1] + px[2];
                if (b == 1)
                    EXPECT_TRUE(px[0] > 200 && px[1] > 180 && px[2] < 80)
                        << name << ": bright band at " << x << "," << y << " is " << int(px[0])
                        << "," << int(px[1]) << "," << int(px[2]);
                else
                    EXPECT_LT(sum, 60) << name << ": dark band " << b << " at " << x << "," << y;
            }
        }
    }
    std::string folder_;
};

TEST_F(FocusRingScreenshotTest, RingOnEveryScreen) {
    ASSERT_TRUE(startGame());
    focus().moveNext();
    expectRing("focus-title.png");

    focus().activate();  // play
    stepFrames(1);
    LevelSelect* screen = levelSelect();
    ASSERT_NE(screen, nullptr);
    stepSeconds(1.6);
    // Level select starts on button 1, so four steps right end on button 5.
    for (int i = 0; i < 4; ++i) focus().move(engine::FocusDirection::Right);
    ASSERT_EQ(focus().getFocusedNode(), static_cast<engine::Node*>(screen->getLevelButton(5)));
    expectRing("focus-level-select.png");

    focus().activate();
    RingAlert* chooser = popup();
    ASSERT_NE(chooser, nullptr);
    stepSeconds(0.6);
    ASSERT_TRUE(moveTo(chooser->getShadowsBox(2)));
    expectRing("focus-chooser.png");

    // Stored before the reading box is activated, because the play screen that opens must already
    // report type 3.
    engine::UserDefault::shared().setIntegerForKey(SettingsKey::LevelTypeOfimage, 3);
    ASSERT_TRUE(moveTo(chooser->getReadingBox(2)));
    focus().activate();
    stepFrames(1);
    PlayScreen* play = playScreen();
    ASSERT_NE(play, nullptr);
    ASSERT_EQ(play->getImageType(), 3);
    stepSeconds(0.5);
    ASSERT_TRUE(moveTo(play->getSlot(4).object.get()));
    expectRing("focus-play-object.png");
    ASSERT_TRUE(moveTo(play->getSlot(2).barLabel.get()));
    expectRing("focus-play-name.png");
    ASSERT_TRUE(moveTo(play->getHintItem()));
    expectRing("focus-play-hint.png");

    for (int k = 1; k <= PlayScreen::kWantedCount; ++k) {
        ASSERT_TRUE(moveTo(play->getSlot(k).object.get())) << k;
        focus().activate();
        stepSeconds(1.2);
    }
    // stepUntil gives -1 on a timeout and 0 if the popup is already up, so success is 0 or more.
    ASSERT_GE(stepUntil([this] { return popup() != nullptr; }, 6 * 60), 0);
    stepSeconds(1.8);  // the first balloons are up
    ASSERT_NE(focus().getFocusedNode(), nullptr) << "no balloon took the focus";
    expectRing("focus-results.png");
}

}  // namespace
