// SPDX-License-Identifier: GPL-3.0-or-later
// The round's star from the moment of success: kept through the 3.9 s celebration (a quit or a
// kill then loses nothing), stored by the results, and taken back by the back button, which
// leaves a round without a result.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/MenuItemImage.h"
#include "engine/storage/UserDefault.h"
#include "game/app/SettingsKeys.h"
#include "game/play/PlayScreen.h"
#include "game/store/PendingStars.h"
#include "game/store/ProgressDatabase.h"
#include "tests/game/play/PlayFixture.h"
#include "tests/support/ReadOnlyQuery.h"

namespace {

class RoundClaimTest : public qtest::PlayFixture {
  protected:
    static constexpr int kLevel = 5;
    static constexpr int kWay = 2;

    void SetUp() override {
        PlayFixture::SetUp();
        ProgressDatabase db;
        db.open(ProgressDatabase::OpenFailure::Silent);
        db.createAndSeed();
        // As SceneManager stores them on the way into the round.
        engine::UserDefault::shared().setIntegerForKey(SettingsKey::LevelNumberOfGame, kLevel);
    }
    void TearDown() override {
        PendingStars::shared().reset();
        PlayFixture::TearDown();
    }
    // A flawless round up to the check that sees the sixth object gone.
    void winRound() {
        openLevel(kLevel, kWay);
        findAllWanted();
        ASSERT_GE(stepUntil([&] { return logContains("Success"); }), 0);
    }
    // Read behind the game's back: the game's own open would write what is pending.
    static int stored() { return qtest::firstStar(ProgressDatabase::path(), kLevel, kWay); }
    static void restart() {
        PendingStars::shared().reset();
        ProgressDatabase db;
        db.open(ProgressDatabase::OpenFailure::Silent);  // as the start-up's open: the pending
                                                         // stars go in
    }
    // What a new start would find in the side file.
    static int claimedAfterRestart() {
        PendingStars::shared().reset();
        return PendingStars::shared().starFor(kLevel, kWay);
    }
};

TEST_F(RoundClaimTest, AKillDuringTheCelebrationKeepsTheStar) {
    winRound();
    stepFrames(60);  // a second into the celebration, no results yet
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(claimedAfterRestart(), 3) << "A+ is three stars";
    restart();
    EXPECT_EQ(stored(), 3);
    EXPECT_EQ(claimedAfterRestart(), 0);
}

TEST_F(RoundClaimTest, TheResultsStoreTheStarAndClearTheClaim) {
    winRound();
    ASSERT_GE(stepUntil([&] { return findByTag(PlayScreen::kPopupTag, screen()) != nullptr; }), 0);
    EXPECT_EQ(stored(), 3);
    EXPECT_EQ(claimedAfterRestart(), 0);
}

TEST_F(RoundClaimTest, BackDuringTheCelebrationStoresNothing) {
    winRound();
    stepFrames(30);
    ASSERT_NE(screen()->getBackItem(), nullptr);
    screen()->getBackItem()->activate();
    stepFrames(2);
    EXPECT_EQ(claimedAfterRestart(), 0);
    restart();
    EXPECT_EQ(stored(), 0);
}

}  // namespace
