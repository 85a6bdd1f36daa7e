// SPDX-License-Identifier: GPL-3.0-or-later
// The game's screens drawn frame by frame as the program draws them, only the changed
// rectangles at a time and over the kept layer of still nodes: every such frame has the very
// pixels a whole redraw of the same state without the layer has, on the title, level select,
// the chooser and through a whole round to its results and back to level select.
#include <gtest/gtest.h>

#include <vector>

#include "engine/director/Director.h"
#include "engine/render/sdl/Renderer.h"
#include "engine/storage/UserDefault.h"
#include "game/app/Globals.h"
#include "game/app/SceneManager.h"
#include "game/app/SettingsKeys.h"
#include "game/menus/LevelSelect.h"
#include "game/popup/RingAlert.h"
#include "tests/game/play/PlayFixture.h"

namespace {

class PartialFramesTest : public qtest::PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        useWindowSize(1024, 768);  // the harness's own renderer, which keeps its frame
        setDrawing(true);
        AlertIndex = 0;
        engine::UserDefault::shared().setIntegerForKey(SettingsKey::WrongObject, 99);
    }

    static engine::Director* director() { return engine::Director::getInstance(); }

    // Steps `frames` frames; every third frame drawn in part is compared with a whole redraw
    // (a wrong pixel stays on the screen until its place is drawn again, so frames between
    // are checked too). A redraw that made a half-size level draws that picture otherwise and
    // is not compared.
    void checkFrames(int frames) {
        auto* sdl = dynamic_cast<engine::sdl::Renderer*>(renderer());
        ASSERT_NE(sdl, nullptr);
        for (int i = 0; i < frames; ++i) {
            const unsigned long drawn = director()->getDrawnFrameCount();
            stepFrames(1);
            if (director()->getDrawnFrameCount() == drawn || director()->getLastDrawnShare() >= 1)
                continue;
            if (partial_++ % 3 != 0)
                continue;
            std::vector<uint8_t> shown, whole;
            int w = 0, h = 0;
            ASSERT_TRUE(renderer()->readPixels(shown, w, h));
            const unsigned long levels = sdl->getHalfSizeLevelsMade();
            director()->drawScene();
            if (sdl->getHalfSizeLevelsMade() != levels)
                continue;
            ASSERT_TRUE(renderer()->readPixels(whole, w, h));
            ++compared_;
            ASSERT_TRUE(shown == whole) << "frame " << director()->getFrameCount();
        }
    }

    int partial_ = 0;
    int compared_ = 0;
};

TEST_F(PartialFramesTest, TitleLevelSelectAndTheChooser) {
    SceneManager::goMainMenu();
    checkFrames(120);
    SceneManager::goLevelSelect();
    checkFrames(240);  // the rows slide in and ease to rest
    drag(engine::Vec2(700, 120), engine::Vec2(300, 120), 12);
    checkFrames(120);
    drag(engine::Vec2(300, 120), engine::Vec2(700, 120), 12);
    checkFrames(240);
    tap(846, 505);  // level 3: its chooser opens over level select
    checkFrames(180);
    EXPECT_NE(findByTag(LevelSelect::kPopupTag), nullptr) << "the chooser opened";
    EXPECT_GT(director()->getLayerDrawCount(), 0u) << "frames were drawn over a kept layer";
    EXPECT_GT(compared_, 20);
}

TEST_F(PartialFramesTest, AWholeRoundToItsResultsAndBackToLevelSelect) {
    openLevel(3, 2);
    checkFrames(60);
    tap(emptySpot());
    checkFrames(30);
    for (int k = 1; k <= 6; ++k) {
        tap(slotCentre(k));
        checkFrames(80);
    }
    // The celebration, the results with their balloons, the still results, level select.
    bool slept = false;
    for (int i = 0; i < 14 * 60 && !findFirst<LevelSelect>(); i += 30) {
        checkFrames(30);
        if (findFirst<RingAlert>() && director()->getTimeUntilNextWork() > 0.1)
            slept = true;
    }
    ASSERT_NE(findFirst<LevelSelect>(), nullptr) << "the results close by themselves";
    // The found objects turn on below the window, which nobody sees.
    EXPECT_TRUE(slept) << "after the balloons the results ask for no frames until they close";
    EXPECT_GT(director()->getLayerDrawCount(), 2u) << "frames were drawn over a kept layer";
    checkFrames(60);
    EXPECT_GT(compared_, 100);
}

}  // namespace
