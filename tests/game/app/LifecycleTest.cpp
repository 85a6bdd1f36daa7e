// SPDX-License-Identifier: GPL-3.0-or-later
// Background and foreground: the animation stops and restarts; the music follows "SoundOn".
#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/storage/UserDefault.h"
#include "game/app/GameApp.h"
#include "game/app/SettingsKeys.h"
#include "tests/support/GameFixture.h"

namespace {

// Moves a started game between background and foreground and checks the Director's frame counter
// and the state of the shared AudioEngine. Two sources are compared: the engine's own answers
// (playing, paused, track) and the fixture's record of calls such as "pauseMusic". Each test body
// begins with an empty record, so its counts exclude start-up. The parameterised suite crosses the
// stored SoundOn value with whether music is already playing when the foreground returns.
constexpr const char* kMusic = "Play Area BK Sound 2.mp3";
constexpr const char* kEffect = "main_button (mp3cut).mp3";

class LifecycleTest : public qtest::GameFixture {
  protected:
    // The base SetUp runs first because startGame() relies on the fixture. If the assertion fails,
    // googletest skips the test body, so no test runs against a game that did not start.
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(startGame());
        audio().clear();  // the title screen's own music calls
    }
};

TEST_F(LifecycleTest, BackgroundStopsFramesAndPausesMusicAndEffects) {
    engine::AudioEngine& music = engine::AudioEngine::shared();
    music.playBackgroundMusic(kMusic, engine::AudioEngine::Loop::Forever);
    music.playEffect(kEffect);
    audio().clear();
    engine::Director* director = engine::Director::getInstance();

    enterBackground();
    // Read after the transition, so a frame drawn while entering the background would not count;
    // the 30 steps that follow must add none.
    const unsigned long frames = director->getFrameCount();
    stepFrames(30);
    EXPECT_EQ(director->getFrameCount(), frames);
    EXPECT_FALSE(director->isAnimating());
    EXPECT_FALSE(music.isBackgroundMusicPlaying());
    EXPECT_EQ(audio().count("pauseMusic"), 1);
    EXPECT_EQ(audio().count("pauseAllEffects"), 1);
}

// expectResumes separates two cases that both end with music playing: "SoundOnAndPaused" needs one
// resumeMusic call, while "SoundOnAndPlaying" must make none.
struct ForegroundCase {
    const char* name;
    bool soundOn;
    bool musicPlayingAtForeground;  // someone resumed it while in the background
    bool expectPlaying;
    int expectResumes;
};

class ForegroundTest : public LifecycleTest,
                       public ::testing::WithParamInterface<ForegroundCase> {};

TEST_P(ForegroundTest, MusicFollowsSoundOn) {
    const ForegroundCase c = GetParam();
    engine::UserDefault::shared().setBoolForKey(SettingsKey::SoundOn, c.soundOn);
    engine::AudioEngine& music = engine::AudioEngine::shared();
    music.playBackgroundMusic(kMusic, engine::AudioEngine::Loop::Forever);
    enterBackground();
    if (c.musicPlayingAtForeground)
        music.resumeBackgroundMusic();
    // Cleared after the optional resume above, or that call would be counted too:
    // "SoundOnAndPlaying" would see 1 resumeMusic instead of 0.
    audio().clear();

    enterForeground();
    EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
    EXPECT_EQ(music.isBackgroundMusicPlaying(), c.expectPlaying) << c.name;
    EXPECT_EQ(audio().count("resumeMusic"), c.expectResumes) << c.name;
    EXPECT_EQ(audio().count("playMusic"), 0) << c.name << ": nothing restarts";
    EXPECT_EQ(audio().count("resumeAllEffects"), 0) << c.name << ": effects stay paused";
    // The track stays loaded even when SoundOn is false, which shows the music was paused and not
    // stopped.
    EXPECT_EQ(music.getBackgroundMusicTrack().empty(), false);

    const unsigned long frames = engine::Director::getInstance()->getFrameCount();
    stepFrames(3);
    EXPECT_EQ(engine::Director::getInstance()->getFrameCount(), frames + 3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForegroundTest,
    ::testing::Values(ForegroundCase{"SoundOff", false, false, false, 0},
                      ForegroundCase{"SoundOffButPlaying", false, true, false, 0},
                      ForegroundCase{"SoundOnAndPaused", true, false, true, 1},
                      ForegroundCase{"SoundOnAndPlaying", true, true, true, 0}),
    [](const ::testing::TestParamInfo<ForegroundCase>& info) {
        // Becomes the suffix of the test's name, so each case name must be unique and made of
        // letters, digits or underscores only.
        return std::string(info.param.name);
    });

// An unwritten SoundOn reads as false, so this ends like the "SoundOff" case; the paused check
// shows the track is still there to resume.
TEST_F(LifecycleTest, SoundOnNeverWrittenLeavesTheMusicPausedAfterTheBackground) {
    engine::AudioEngine& music = engine::AudioEngine::shared();
    music.playBackgroundMusic(kMusic, engine::AudioEngine::Loop::Forever);
    enterBackground();
    enterForeground();
    EXPECT_FALSE(music.isBackgroundMusicPlaying());
    EXPECT_TRUE(music.isBackgroundMusicPaused());
}

TEST_F(LifecycleTest, MusicResumesWhereItStopped) {
    engine::UserDefault::shared().setBoolForKey(SettingsKey::SoundOn, true);
    engine::AudioEngine& music = engine::AudioEngine::shared();
    music.playBackgroundMusic(kMusic, engine::AudioEngine::Loop::Forever);
    for (int round = 0; round < 3; ++round) {
        enterBackground();
        stepFrames(5);
        enterForeground();
        stepFrames(5);
    }
    EXPECT_TRUE(music.isBackgroundMusicPlaying());
    // The single playMusic is the call before the loop, and each of the three rounds adds one
    // resumeMusic. A restart from the beginning would raise this count instead.
    EXPECT_EQ(audio().count("playMusic"), 1);
    EXPECT_EQ(audio().count("resumeMusic"), 3);
}

}  // namespace
