// SPDX-License-Identifier: GPL-3.0-or-later
// The whole game in-process, from the title screen to a stored star and back, on the
// off-screen renderer, with a fixed seed and 1/60 s frames only. Nothing is called directly:
// every step is a tap where a child would tap.
#include <gtest/gtest.h>

#include "engine/base/Random.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/app/Globals.h"
#include "game/app/SettingsKeys.h"
#include "game/menus/LevelSelect.h"
#include "game/menus/MainMenu.h"
#include "game/play/Levels.h"
#include "game/play/PlayScreen.h"
#include "game/popup/RingAlert.h"
#include "game/store/ProgressDatabase.h"
#include "tests/acceptance/RoundFixture.h"

namespace {

using qtest::RoundFixture;

class WholeGameTest : public RoundFixture {};

TEST_F(WholeGameTest, RoundFromTitleToStoredStarsSurvivesARestart) {
    auto& store = engine::UserDefault::shared();
    const std::string db = ProgressDatabase::path();

    // Title ------------------------------------------------------------------
    ASSERT_TRUE(startGame());
    ASSERT_NE(title(), nullptr);
    EXPECT_EQ(hostCallCount("showInterStitial"), 1);
    const engine::Vec2 play = playSpot();
    ASSERT_GE(play.x, 0) << "no reachable play button";
    tapAt("play", play);
    stepFrames(1);

    // Level select: the entrance, then level 3 -------------------------------
    ASSERT_NE(levelSelect(), nullptr) << "the play button did not lead to level select";
    EXPECT_EQ(badge(kLevel, kMode), "Star_1-ipad.png");
    EXPECT_EQ(scoreText(), "0/36");
    stepSeconds(1.5);
    stepFrames(2);
    const engine::Vec2 level3 = levelSpot(kLevel);
    ASSERT_GE(level3.x, 0) << "level 3 is not on the screen after the entrance";
    tapAt("level 3", level3);
    RingAlert* chooser = popup();
    ASSERT_NE(chooser, nullptr) << "no chooser after tapping level 3";
    EXPECT_EQ(chooser->getRole(), RingAlert::Role::Chooser);
    EXPECT_EQ(AlertIndex, kLevel);
    EXPECT_EQ(store.getStringForKey(SettingsKey::LevelNAme), "Colors");
    for (int way = 1; way <= 3; ++way)
        EXPECT_EQ(chooser->getStar(way, 1)->getFileName(), "Star_1-ipad.png");

    // Chooser: the shadows box ------------------------------------------------
    stepSeconds(0.6);
    const engine::Vec2 shadows = shadowsBoxSpot();
    ASSERT_GE(shadows.x, 0) << "the shadows box is covered or off the window";
    tapAt("shadows box", shadows);
    stepFrames(1);
    EXPECT_EQ(store.getIntegerForKey(SettingsKey::LevelTypeOfimage), kMode);
    EXPECT_EQ(store.getIntegerForKey(SettingsKey::LevelNumberOfGame), kLevel);

    // Play: find the six wanted objects ---------------------------------------
    PlayScreen* screen = playScreen();
    ASSERT_NE(screen, nullptr) << "the chooser did not open a play screen";
    ASSERT_NE(dynamic_cast<Level3*>(screen), nullptr);
    EXPECT_EQ(screen->getImageType(), kMode);
    ASSERT_EQ(screen->getBarNames().size(), 6u);
    for (int k = 1; k <= PlayScreen::kWantedCount; ++k) {
        // Shadows mode: the tool bar shows each wanted object's "I_" picture.
        ASSERT_NE(screen->getSlot(k).barPicture.get(), nullptr) << k;
        EXPECT_EQ(screen->getSlot(k).barPicture->getFileName(),
                  "I_" + screen->getObjectNames()[size_t(k - 1)] + ".png");
    }
    stepSeconds(0.5);
    for (int k = 1; k <= PlayScreen::kWantedCount; ++k) {
        const engine::Vec2 at = spotOnObject(screen, k);
        ASSERT_GE(at.x, 0) << "slot " << k << " (" << screen->getObjectNames()[size_t(k - 1)]
                           << ") has no spot of its own";
        tapAt(screen->getObjectNames()[size_t(k - 1)], at);
        EXPECT_TRUE(screen->isAccepted(k)) << k;
        EXPECT_FALSE(screen->getSlot(k).barPicture->isVisible()) << k;
        stepSeconds(1.2);
    }
    EXPECT_EQ(screen->getWrongObjectCount(), 0);

    // The celebration, then the results ----------------------------------------
    ASSERT_GE(stepUntil([this] { return logCount("Success") == 1; }, 60), 0)
        << "the round did not end within 1 s of the last vanish";
    EXPECT_EQ(store.getIntegerForKey(SettingsKey::WrongObject), 0);
    const int toResults = stepUntil([this] { return popup() != nullptr; }, 300);
    ASSERT_GE(toResults, 0) << "no results popup";
    EXPECT_NEAR(toResults / 60.0, 3.9, 0.05);
    RingAlert* results = popup();
    EXPECT_EQ(results->getRole(), RingAlert::Role::Results);
    EXPECT_EQ(AlertIndex, 15);
    ASSERT_NE(results->getGradeLabel(), nullptr);
    EXPECT_EQ(results->getGradeLabel()->getString(), "A+");
    // Graded and stored at once, before level select reads it again.
    ASSERT_FALSE(starRows(db, kLevel, kMode).empty());
    EXPECT_EQ(starRows(db, kLevel, kMode).front().star, 3);

    // After 8 s: level select with the new stars --------------------------------
    const int toLevelSelect = stepUntil([this] { return levelSelect() != nullptr; }, 600);
    ASSERT_GE(toLevelSelect, 0) << "the results did not lead back to level select";
    EXPECT_NEAR(toLevelSelect / 60.0, 8.0, 0.05);
    stepFrames(1);
    EXPECT_EQ(badge(kLevel, kMode), "Star_2_3-ipad.png");
    EXPECT_EQ(badge(kLevel, 1), "Star_1-ipad.png");
    EXPECT_EQ(badge(kLevel, 3), "Star_1-ipad.png");
    EXPECT_EQ(scoreText(), "1/36");
    EXPECT_EQ(popup(), nullptr);

    // Restart on the same files: the stars are still there -----------------------
    ASSERT_TRUE(restartRound());
    ASSERT_NE(title(), nullptr);
    tapAt("play", playSpot());
    stepFrames(1);
    ASSERT_NE(levelSelect(), nullptr);
    EXPECT_EQ(badge(kLevel, kMode), "Star_2_3-ipad.png");
    EXPECT_EQ(scoreText(), "1/36");
    stepSeconds(1.6);

    // Back to the title ------------------------------------------------------------
    const engine::Vec2 back = backSpot();
    ASSERT_GE(back.x, 0);
    tapAt("back", back);
    stepFrames(1);
    EXPECT_NE(title(), nullptr) << "level select's back button did not lead to the title";
    EXPECT_EQ(levelSelect(), nullptr);

    // The file itself ------------------------------------------------------------
    EXPECT_EQ(rowCount(db), 72);  // seeded at each of the two starts
    const std::vector<StarRow> rows = starRows(db, kLevel, kMode);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].mainPk, 3 * (kLevel - 1) + kMode);
    EXPECT_EQ(rows[0].star, 3);
    EXPECT_EQ(rows[1].mainPk, 36 + 3 * (kLevel - 1) + kMode);
    EXPECT_EQ(rows[1].star, 0);  // appended by the restart, after the round
    EXPECT_EQ(starSum(db), 3);   // no other pair was touched
    EXPECT_TRUE(loadFailures().empty()) << ::testing::PrintToString(loadFailures());
}

// The same seed gives the same six wanted objects, whatever screens came before: this is what
// lets the desktop round be planned in-process.
TEST_F(WholeGameTest, SeedDecidesTheWantedObjects) {
    auto wantedAfterMenus = [this]() {
        std::vector<std::string> names;
        EXPECT_TRUE(restartRound());  // re-seeds with the harness's seed
        engine::Random::shared().seed(kRoundSeed);
        tap(playSpot());
        stepFrames(1);
        stepSeconds(1.6);
        tap(levelSpot(kLevel));
        stepSeconds(0.3);
        tap(shadowsBoxSpot());
        stepFrames(1);
        if (PlayScreen* screen = playScreen())
            names = screen->getObjectNames();
        return names;
    };
    const std::vector<std::string> first = wantedAfterMenus();
    ASSERT_EQ(first.size(), 10u);
    EXPECT_EQ(wantedAfterMenus(), first);
}

}  // namespace
