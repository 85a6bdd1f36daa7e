// SPDX-License-Identifier: GPL-3.0-or-later
// Title screen: music state and button picture, interstitials, buttons.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/app/SceneManager.h"
#include "game/menus/LevelSelect.h"
#include "game/menus/MainMenu.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/HostRecorder.h"

namespace {

// Drives the title screen through taps and scene changes and checks what reaches the audio
// backend, the stored settings, the host and the log. The fixture records every host request in
// hostCalls for the length of one test, and count reads that list back. Most tests begin with
// showTitle, which switches the scene, runs one frame and returns the live menu. The sound tests
// follow one flag, SoundOn, from the button to the music, the picture and the file on disk. Checks
// on scenes come after a stepped frame, because the change has to take effect first.
class MainMenuTest : public qtest::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        qtest::recordHostRequests([this](const std::string& m) { hostCalls.push_back(m); });
    }
    void TearDown() override {
        qtest::recordHostRequests(nullptr);
        EngineFixture::TearDown();
    }
    MainMenu* showTitle() {
        SceneManager::goMainMenu();
        stepFrames(1);
        return findFirst<MainMenu>();
    }
    std::string soundPicture(MainMenu* menu) {
        auto* sprite = dynamic_cast<engine::Sprite*>(menu->getSoundItem()->getNormalImage());
        return sprite ? sprite->getFileName() : "";
    }
    // Matches whole strings, case included, so "Sharetwitter" and "sharetwitter" would count as
    // different requests.
    int count(const std::string& method) const {
        return int(std::count(hostCalls.begin(), hostCalls.end(), method));
    }
    std::vector<std::string> hostCalls;
    const std::string kTrack = "Play Area BK Sound 2.mp3";
};

TEST_F(MainMenuTest, FirstStartLoadsMusicPausedAndShowsSoundOff) {
    MainMenu* menu = showTitle();
    ASSERT_NE(menu, nullptr);
    engine::AudioEngine& music = engine::AudioEngine::shared();
    // Searches for the name inside the track string, so a folder in front of it does not matter.
    EXPECT_EQ(music.getBackgroundMusicTrack().find(kTrack) != std::string::npos, true);
    EXPECT_FALSE(music.isBackgroundMusicPlaying());
    EXPECT_TRUE(music.isBackgroundMusicPaused());
    EXPECT_EQ(soundPicture(menu), "Sound off.png");

    // One tap on the switch stores true and resumes the loaded track.
    tap(centreOf(menu->getSoundItem()));
    EXPECT_TRUE(engine::UserDefault::shared().getBoolForKey("SoundOn"));
    EXPECT_TRUE(music.isBackgroundMusicPlaying());
    EXPECT_EQ(soundPicture(menu), "Sound on.png");
    // The track was loaded paused at the start, so the tap has to resume it.
    EXPECT_EQ(audio().count("resumeMusic"), 1);

    tap(centreOf(menu->getSoundItem()));
    EXPECT_FALSE(engine::UserDefault::shared().getBoolForKey("SoundOn"));
    EXPECT_FALSE(music.isBackgroundMusicPlaying());
    EXPECT_EQ(soundPicture(menu), "Sound off.png");
    // Two taps give two clicks: the tap that turns the sound off is heard as well.
    EXPECT_EQ(audio().count("playEffect", "main_button (mp3cut).mp3"), 2);
}

// Each press stores the new value and flushes it, in both directions: right after the press
// the value is in the file on disk, and the next start reads it.
TEST_F(MainMenuTest, TheSoundButtonPutsEachValueOnDisk) {
    MainMenu* menu = showTitle();
    ASSERT_NE(menu, nullptr);
    engine::UserDefault& store = engine::UserDefault::shared();
    auto fileText = [&store] {
        std::ifstream in(store.getFilePath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // The first tap has to store true because nothing is stored yet. The later rounds each start
    // from the value the previous round left on disk, so the button must flip what it read back.
    for (bool expected : {true, false, true}) {
        SCOPED_TRACE(expected ? "on" : "off");
        tap(centreOf(menu->getSoundItem()));
        // The tabs and the line break pin the whole field, for example "\tSoundOn\t1\n". Reading
        // the file before the restart shows that the press itself wrote it.
        EXPECT_NE(fileText().find(std::string("\tSoundOn\t") + (expected ? "1" : "0") + "\n"),
                  std::string::npos);
        simulateRestart();  // what is on disk is what the next start reads
        EXPECT_EQ(store.getBoolForKey("SoundOn"), expected);
        // The restart ends the old scene, so the menu has to be looked up again before the next
        // tap.
        menu = showTitle();
        ASSERT_NE(menu, nullptr);
    }
}

TEST_F(MainMenuTest, SoundOnStartsMusicAndLeavesAPlayingTrackAlone) {
    // Has to be stored before the title is created, which then starts the music without a tap.
    engine::UserDefault::shared().setBoolForKey("SoundOn", true);
    MainMenu* menu = showTitle();
    EXPECT_TRUE(engine::AudioEngine::shared().isBackgroundMusicPlaying());
    EXPECT_EQ(soundPicture(menu), "Sound on.png");
    EXPECT_EQ(audio().count("playMusic"), 1);
    // Back from level select with a track playing: not restarted.
    SceneManager::goLevelSelect();
    stepFrames(1);
    SceneManager::goMainMenu();
    stepFrames(1);
    EXPECT_EQ(audio().count("playMusic"), 1);
}

TEST_F(MainMenuTest, EveryCreationAsksForOneInterstitial) {
    showTitle();
    EXPECT_EQ(count("showInterStitial"), 1);
    SceneManager::goLevelSelect();
    stepFrames(1);
    SceneManager::goMainMenu();
    stepFrames(1);
    // One request for each of the two titles; the visit to level select in between adds none.
    EXPECT_EQ(count("showInterStitial"), 2);
}

TEST_F(MainMenuTest, ShareButtonsCallTheHostAfterTheClick) {
    showTitle();
    tap(615, 710);
    tap(715, 710);
    EXPECT_EQ(count("sharefacebook"), 1);
    EXPECT_EQ(count("Sharetwitter"), 1);
    EXPECT_EQ(audio().count("playEffect", "main_button (mp3cut).mp3"), 2);
}

TEST_F(MainMenuTest, PlayLeadsToLevelSelectAndBackgroundTapLogsOnly) {
    showTitle();
    tap(400, 400);
    EXPECT_TRUE(logContains("Touches Began"));
    EXPECT_TRUE(logContains("X=400.000000 and Y=400.000000"));
    // Gives a scene change time to happen, so finding the title afterwards means the tap started
    // none.
    stepFrames(1);
    EXPECT_NE(findFirst<MainMenu>(), nullptr);
    tap(846, 130);
    stepFrames(1);
    EXPECT_NE(findFirst<LevelSelect>(), nullptr);
}

}  // namespace
