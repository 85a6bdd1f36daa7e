// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a round: the check, the celebration, the results popup, the back button, and
// rounds played against missing pictures and storms of taps.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/app/Globals.h"
#include "game/app/SettingsKeys.h"
#include "game/menus/LevelSelect.h"
#include "game/play/LevelContent.h"
#include "game/play/Levels.h"
#include "tests/game/play/PlayFixture.h"

namespace {

using engine::Vec2;
namespace fs = std::filesystem;

// Shared start for the rounds below. The stored count begins at 99, a value no test expects a
// round to store, so "nothing was stored" (still 99) can be told from "zero was stored".
// AlertIndex begins at 0 and shows later whether the results were opened.
class PlayEndOfRound : public qtest::PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        AlertIndex = 0;
        engine::UserDefault::shared().setIntegerForKey(SettingsKey::WrongObject, 99);
    }
    // Null until the results open, which lets the tests wait for it with stepUntil.
    engine::Node* popup() const { return findByTag(PlayScreen::kPopupTag, screen()); }
    // Reads the log, which outlives a screen: a test that plays several rounds has to clear it
    // between them, or the earlier round's line would answer at once.
    bool succeeded() const { return logContains("Success"); }
};

// Plays levels 4, 8 and 12 in modes 1, 2 and 3, and measures in frames both waits: from the last
// find to the check, and from the check to the popup.
TEST_F(PlayEndOfRound, AWholeRoundInEachModeEndsWithTheResults) {
    for (int mode : {1, 2, 3}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        clearLog();
        AlertIndex = 0;
        PlayScreen* screen = openLevel(mode * 4, mode);
        // Two wrong taps and a decoy: the count to be stored.
        tap(emptySpot());
        tap(emptySpot());
        tap(spotOnlyIn(7));
        for (int k = 1; k <= 5; ++k) findSlot(k);
        // Tapped directly, with stepUntil right behind it, so the count of frames starts at the
        // tap that completes the round.
        tap(slotCentre(6));
        const int untilCheck = stepUntil([&] { return succeeded(); });
        // 1.1 s of vanish plus at most one 0.4 s check period.
        EXPECT_GE(untilCheck, 66);
        // 66 frames are 1.1 s at 60 per second; the check period adds at most 24, which makes 90.
        EXPECT_LE(untilCheck, 90);
        EXPECT_EQ(storedWrongObject(), 3);
        // The two lines coincide only because exactly three mistakes were made; another number of
        // wrong taps above would change this expectation too.
        EXPECT_EQ(logCount("3"), 2);  // the slot number once, then the count
        EXPECT_EQ(popup(), nullptr);
        const int untilPopup = stepUntil([&] { return popup() != nullptr; });
        // 3.9 s at 60 frames per second is 234, with one frame of tolerance.
        EXPECT_NEAR(untilPopup, 234, 1) << "3.9 s after the check saw the sixth gone";
        ASSERT_NE(popup(), nullptr);
        EXPECT_EQ(AlertIndex, 15);
        EXPECT_EQ(popup()->getParent(), screen);
        // The highest possible order and the last place among the children keep the popup above
        // whatever else the screen holds.
        EXPECT_EQ(popup()->getZOrder(), INT_MAX);
        EXPECT_EQ(screen->getChildren().back(), popup());
        for (engine::Node* child : screen->getHudMenu()->getChildren())
            EXPECT_FALSE(dynamic_cast<engine::MenuItem*>(child)->isEnabled());
        // With the check unscheduled and touches off, the finished round can neither end a second
        // time nor take more taps.
        EXPECT_FALSE(screen->isScheduled(engine::scheduleHandler(&PlayScreen::checkRefresh)));
        EXPECT_FALSE(screen->isTouchEnabled());
    }
}

TEST_F(PlayEndOfRound, ARoundWithoutMistakesStoresZero) {
    openLevel(9, 1);
    findAllWanted();
    ASSERT_GE(stepUntil([&] { return succeeded(); }), 0);
    // The setting held 99 before, so a zero here proves that a faultless round is written too and
    // not skipped.
    EXPECT_EQ(storedWrongObject(), 0);
}

// The objects start this round's end in different states: the found ones have vanished and three
// decoys have fallen out. The celebration has to bring all ten to the same scale, order and
// height, so these checks come before any further frame is stepped.
TEST_F(PlayEndOfRound, CelebrationLiftsAndLaunchesAllTenFromTheirOwnPlaces) {
    PlayScreen* screen = openLevel(11, 1);
    const float smin = screen->getScaleMin();
    tap(centreOf(screen->getBombItem()));  // slots 8..10 fall out of the window
    stepSeconds(1.5);
    findAllWanted();
    ASSERT_GE(stepUntil([&] { return succeeded(); }), 0);
    EXPECT_FALSE(screen->getNameBubble()->isVisible());
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(object(k)->getScale(), smin);
        EXPECT_EQ(object(k)->getZOrder(), 100);
        EXPECT_TRUE(object(k)->isVisible());
        // Slots count from 1 and the positions from 0. The original column is expected even for
        // objects that had left the window.
        EXPECT_NEAR(object(k)->getPositionX(), screen->getPositions()[k - 1].x, 1e-3);
        EXPECT_NEAR(object(k)->getPositionY(), -800, 1e-3);
        EXPECT_EQ(object(k)->getNumberOfRunningActions(), 2u);
    }
    // They rise one after another, 0.1 s apart, and spin.
    stepSeconds(0.75);
    EXPECT_GT(object(1)->getPositionY(), 0);
    EXPECT_NE(object(1)->getRotation(), 0);
    // At 0.1 s apart the tenth starts 0.9 s after the first, so at 0.75 s it is still waiting
    // below the window.
    EXPECT_GT(object(1)->getPositionY(), object(10)->getPositionY());
    // Taps on the scene are over.
    const int stored = storedWrongObject();
    // Far more than the five wrong taps that lock a round in play, and still the count must not
    // move.
    for (int i = 0; i < 20; ++i) tap(emptySpot());
    EXPECT_EQ(screen->getWrongObjectCount(), stored);
}

// The results popup cannot be made: the round must not be left on a dead screen.
class LevelWithoutPopup : public PlayScreen {
  public:
    LevelWithoutPopup() : PlayScreen(2) {}
    static LevelWithoutPopup* create() { return createScreen<LevelWithoutPopup>(); }

  protected:
    // A null from this factory method is the whole simulated failure; the rest of the screen runs
    // as usual.
    engine::Layer* createResultsPopup() override { return nullptr; }
};

// The special screen is created by hand, so the mode is stored and the random generator seeded
// before create(), which keeps the layout the same on each run.
TEST_F(PlayEndOfRound, APopupThatCannotBeCreatedLeadsToLevelSelect) {
    engine::UserDefault::shared().setIntegerForKey(SettingsKey::LevelTypeOfimage, 1);
    engine::Random::shared().seed(kSeed);
    PlayScreen* screen = show(LevelWithoutPopup::create());
    ASSERT_NE(screen, nullptr);
    findAllWanted();
    ASSERT_GE(stepUntil([&] { return succeeded(); }), 0);
    stepSeconds(3.9);
    EXPECT_TRUE(logContains("results popup could not be created"));
    // The change of scene needs a frame to take effect before the running scene is inspected.
    stepFrames(1);
    ASSERT_EQ(runningScene()->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<LevelSelect*>(runningScene()->getChildren()[0]), nullptr);
}

TEST_F(PlayEndOfRound, BackButtonLeavesForLevelSelectStoringNothing) {
    PlayScreen* screen = openLevel(1, 2);
    tap(emptySpot());
    findSlot(1);
    tap(centreOf(screen->getBackItem()));
    EXPECT_EQ(audio().count("playEffect", "main_button (mp3cut).mp3"), 1);
    stepFrames(1);
    ASSERT_EQ(runningScene()->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<LevelSelect*>(runningScene()->getChildren()[0]), nullptr);
    // Still the value from SetUp: one mistake and one find were made, but an abandoned round must
    // not overwrite the stored count.
    EXPECT_EQ(storedWrongObject(), 99);
    EXPECT_EQ(AlertIndex, 0);
}

TEST_F(PlayEndOfRound, BackButtonSwitchesToTheMenuMusicOnlyWhenItPlays) {
    struct Case {
        bool soundOn;
        bool playing;
        bool switched;
    };
    // The music is switched only when sound is on and a track is playing; each of the other two
    // cases takes away one of these conditions. The audio engine is shared, so every case starts
    // its own track again.
    for (Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(std::to_string(c.soundOn) + std::to_string(c.playing));
        engine::UserDefault::shared().setBoolForKey(SettingsKey::SoundOn, c.soundOn);
        engine::AudioEngine& music = engine::AudioEngine::shared();
        music.playBackgroundMusic("music1.mp3", engine::AudioEngine::Loop::Forever);
        if (!c.playing)
            music.pauseBackgroundMusic();
        PlayScreen* screen = openLevel(2, 1);
        // Cleared after the level has opened, so that only calls caused by the back button are
        // counted.
        audio().clear();
        tap(centreOf(screen->getBackItem()));
        EXPECT_EQ(audio().count("playMusic", "Play Area BK Sound 2.mp3"), c.switched ? 1 : 0);
        EXPECT_EQ(music.getBackgroundMusicTrack(),
                  c.switched ? "Play Area BK Sound 2.mp3" : "music1.mp3");
        stepFrames(1);
    }
}

TEST_F(PlayEndOfRound, BackButtonDuringTheCelebrationLeavesWithoutResults) {
    PlayScreen* screen = openLevel(3, 3);
    findAllWanted();
    ASSERT_GE(stepUntil([&] { return succeeded(); }), 0);
    EXPECT_EQ(storedWrongObject(), 0);
    stepSeconds(1.0);
    tap(centreOf(screen->getBackItem()));
    // 1 s before the tap and 4 s after it pass the 3.9 s at which the popup would have opened, so
    // AlertIndex still at 0 shows that leaving cancelled it.
    stepSeconds(4.0);
    EXPECT_NE(dynamic_cast<LevelSelect*>(runningScene()->getChildren()[0]), nullptr);
    EXPECT_EQ(AlertIndex, 0);
}

// Storms of taps: hundreds per frame, in every phase of the round.
TEST_F(PlayEndOfRound, StormsOfTapsNeverCrashNorCountTwice) {
    PlayScreen* screen = openLevel(6, 1);
    const engine::Size size = windowSize();
    uint32_t state = 7;
    // All taps of a storm land before a single frame is stepped. The unsigned arithmetic wraps,
    // giving the same sequence on each run; y takes higher bits because the low ones of such a
    // generator repeat quickly. From 7 the first state is 1025555898, which in a 1024 by 768
    // window is the point (442, 11).
    auto storm = [&](int taps) {
        for (int i = 0; i < taps; ++i) {
            state = state * 1664525u + 1013904223u;
            const float x = float(state % unsigned(size.width));
            const float y = float((state >> 12) % unsigned(size.height));
            if (!onButton(Vec2(x, y)))  // the back button would end the test
                tap(x, y, i % 10);
        }
        stepFrames(1);
    };
    // Until the first lock: five counted, then nothing while locked.
    const Vec2 empty = emptySpot();
    for (int i = 0; i < 5; ++i) tap(empty);
    ASSERT_NE(screen->getLockShade(), nullptr);
    storm(300);
    storm(300);
    EXPECT_EQ(screen->getWrongObjectCount(), 5);
    // Waits out the lock, since the finds that follow have to be accepted.
    stepSeconds(5.0);
    // After the sixth find is accepted nothing counts any more.
    for (int k = 1; k <= 5; ++k) findSlot(k);
    tap(slotCentre(6));
    // Taken right after the sixth find, before the storms, and then used as the reference for the
    // stored value and for every later phase.
    const int count = screen->getWrongObjectCount();
    for (int i = 0; i < 3; ++i) storm(300);
    EXPECT_EQ(screen->getWrongObjectCount(), count);
    ASSERT_GE(stepUntil([&] { return succeeded(); }), 0);
    EXPECT_EQ(storedWrongObject(), count);
    for (int i = 0; i < 5; ++i) storm(300);  // celebration
    ASSERT_GE(stepUntil([&] { return popup() != nullptr; }), 0);
    for (int i = 0; i < 5; ++i) storm(300);  // results open
    EXPECT_EQ(screen->getWrongObjectCount(), count);
    EXPECT_EQ(logCount("Success"), 1);
    // Counted by hand over the children, because a search by tag gives one node and would hide a
    // second popup.
    int popups = 0;
    for (engine::Node* child : screen->getChildren())
        popups += child->getTag() == PlayScreen::kPopupTag;
    EXPECT_EQ(popups, 1);
}

// Missing pictures: an asset folder without some object pictures.
class PlayMissingPictures : public PlayEndOfRound {
  protected:
    // Links every source asset into a fresh folder except the names given, which must match whole
    // file names. The search path is then replaced and the texture cache emptied, or pictures
    // loaded earlier would still be found. Call it once per test with a given writable folder:
    // create_symlink throws when a link already exists.
    void useAssetsWithout(const std::vector<std::string>& missing) {
        assets_ = writableDir() + "assets/";
        fs::create_directories(assets_);
        for (const fs::directory_entry& entry : fs::directory_iterator(QUENNET_SOURCE_ASSETS)) {
            const std::string name = entry.path().filename().string();
            if (std::find(missing.begin(), missing.end(), name) == missing.end())
                fs::create_symlink(entry.path(), assets_ + name);
        }
        engine::FileUtils::shared().setSearchPaths({assets_});
        engine::TextureCache::shared().removeAllTextures();
    }
    std::string assets_;
};

TEST_F(PlayMissingPictures, AMissingDecoyIsSkippedAndTheRoundEnds) {
    // A first opening with all pictures tells which object stands in slot 8 (index 7). This relies
    // on the same level and mode choosing the same objects when opened again.
    const std::string decoy = openLevel(8, 1)->getObjectNames()[7];
    useAssetsWithout({decoy + ".png"});
    // Drops what the first opening logged, so that "slot 8" can only come from the second.
    clearLog();
    PlayScreen* screen = openLevel(8, 1);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getSlot(8).object, nullptr);
    EXPECT_TRUE(logContains("slot 8"));
    tap(centreOf(screen->getBombItem()));
    for (int i = 0; i < 7; ++i) tap(centreOf(screen->getHintItem()));
    findAllWanted();
    ASSERT_GE(stepUntil([&] { return popup() != nullptr; }), 0);
    // No wrong spot is tapped here, so the six come from the bomb and hint buttons.
    EXPECT_EQ(storedWrongObject(), 6);
}

// Removes three different things: the object of slot 3 (index 2), the bar picture of slot 5 (index
// 4) and the lock's shade. Only the missing object makes its slot count as found; without a bar
// picture the object must still be tapped.
TEST_F(PlayMissingPictures, AMissingWantedObjectCountsAsFound) {
    PlayScreen* first = openLevel(12, 2);
    const std::string wanted = first->getObjectNames()[2];
    const std::string bar = first->getBarNames()[4];
    useAssetsWithout({wanted + ".png", bar + ".png", "Black-ipadhd.png"});
    clearLog();
    PlayScreen* screen = openLevel(12, 2);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getSlot(3).object, nullptr);
    EXPECT_TRUE(screen->isAccepted(3));
    EXPECT_FALSE(screen->getSlot(3).barPicture->isVisible());
    EXPECT_EQ(screen->getSlot(5).barPicture, nullptr);  // its object can still be found
    EXPECT_FALSE(screen->isAccepted(5));
    // The lock without its shade still locks and ends.
    const Vec2 empty = emptySpot();
    for (int i = 0; i < 5; ++i) tap(empty);
    EXPECT_EQ(screen->getLockShade(), nullptr);
    EXPECT_NE(screen->getLockNotice(), nullptr);
    stepSeconds(5.1);
    EXPECT_EQ(screen->getLockNotice(), nullptr);
    // Slot 3 is left out, having no object to tap; the round must end with the other five.
    for (int k : {1, 2, 4, 5, 6}) findSlot(k);
    ASSERT_GE(stepUntil([&] { return popup() != nullptr; }), 0);
    EXPECT_EQ(storedWrongObject(), 5);
}

TEST_F(PlayMissingPictures, NoPicturesAtAllStillOpensAndLeaves) {
    useAssetsWithout({});
    // Points at a folder that is never created, and empties the cache again, so that no picture
    // can be loaded.
    engine::FileUtils::shared().setSearchPaths({writableDir() + "nothing/"});
    engine::TextureCache::shared().removeAllTextures();
    PlayScreen* screen = openLevel(1, 3);
    ASSERT_NE(screen, nullptr);
    // A diagonal from (0, 0) to (980, 735), 50 taps across a screen that has no objects.
    for (int i = 0; i < 50; ++i) tap(float(i * 20), float(i * 15));
    stepSeconds(1.0);
    // Every wanted object is missing: the round ends by itself.
    ASSERT_GE(stepUntil([&] { return popup() != nullptr; }), 0);
    // Compared with the screen's own count instead of a fixed number: what matters is that both
    // agree, however many of the taps were counted.
    EXPECT_EQ(storedWrongObject(), screen->getWrongObjectCount());
}

}  // namespace
