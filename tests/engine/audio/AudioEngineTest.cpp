// SPDX-License-Identifier: GPL-3.0-or-later
// The audio state machine on the recording backend, missing files, and the fallback to the
// null backend when no device opens.
#include "engine/audio/AudioEngine.h"
#include "engine/audio/sdl/SdlAudioBackend.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/null/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace fs = std::filesystem;
using engine::AudioEngine;
using engine::NullAudioBackend;

namespace {

// Drives the shared AudioEngine against a NullAudioBackend that records its calls, then compares
// what the engine says of itself with what reached the backend. Each test starts from a reset
// engine, a new backend and a temporary directory of placeholder files, with log lines collected
// in log_. The engine, the file lookup and the log sink are shared by the whole process, so
// TearDown has to put them back before the next test. The files hold plain text, so these tests
// cover state, forwarding and logging but not decoding.
class AudioEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/quennet-audio-XXXXXX";
        // mkdtemp writes the chosen name over the X's, so pattern has to be a writable array and
        // is read only after this call.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = std::string(pattern) + "/";
        // "gone.mp3" and "wrongold.mp3", used further down, are not created here and so stand for
        // missing files.
        for (const char* name : {"music1.mp3", "music2.mp3", "click.mp3"}) {
            std::ofstream(dir_ + name) << "not really sound";
        }
        engine::FileUtils::shared().setSearchPaths({dir_});
        previousSink_ =
            engine::setLogSink([this](const std::string& line) { log_.push_back(line); });
        // Reset comes before the swap because it sends stop calls to the current backend; in the
        // new one they would upset tests that count calls.
        audio().reset();
        audio().setBackend(std::make_unique<NullAudioBackend>());
    }
    void TearDown() override {
        audio().reset();
        audio().setBackend(nullptr);
        // The sink installed in SetUp captures this fixture, so it must be replaced before the
        // fixture is destroyed.
        engine::setLogSink(previousSink_);
        engine::FileUtils::shared().reset();
        fs::remove_all(dir_);
    }

    static AudioEngine& audio() { return AudioEngine::shared(); }
    static NullAudioBackend& calls() {
        // The cast result is dereferenced unchecked, so the current backend must be a
        // NullAudioBackend. It is looked up on each call and therefore follows a swap within a
        // test.
        return *dynamic_cast<NullAudioBackend*>(audio().getBackend());
    }
    int logCount(const std::string& text) const {
        int n = 0;
        for (const std::string& line : log_) {
            // The comparison adds 0 or 1, so a line counts once even if it contains the text
            // twice.
            n += line.find(text) != std::string::npos;
        }
        return n;
    }
    enum class Music { Stopped, Playing, Paused };
    void expectState(Music music, const std::string& track) {
        // Playing and paused are checked separately, so Stopped requires both to be false.
        EXPECT_EQ(audio().isBackgroundMusicPlaying(), music == Music::Playing);
        EXPECT_EQ(audio().isBackgroundMusicPaused(), music == Music::Paused);
        EXPECT_EQ(audio().getBackgroundMusicTrack(), track);
    }

    std::string dir_;
    std::vector<std::string> log_;
    engine::LogSink previousSink_;
};

TEST_F(AudioEngineTest, MusicGoesThroughPlayPauseResumeStop) {
    expectState(Music::Stopped, "");

    audio().playBackgroundMusic("music1.mp3", engine::AudioEngine::Loop::Forever);
    expectState(Music::Playing, "music1.mp3");
    // A fatal check, because back() below needs at least one recorded call.
    ASSERT_EQ(calls().count("playMusic", "music1.mp3"), 1);
    // The backend receives the resolved path, although count() above matched the bare name.
    EXPECT_EQ(calls().getCalls().back().file, dir_ + "music1.mp3");
    EXPECT_TRUE(calls().getCalls().back().loop);

    audio().pauseBackgroundMusic();
    // The repeated pause must end in the engine: the backend count below stays at 1.
    audio().pauseBackgroundMusic();
    expectState(Music::Paused, "music1.mp3");
    EXPECT_EQ(calls().count("pauseMusic"), 1);

    audio().resumeBackgroundMusic();
    audio().resumeBackgroundMusic();
    expectState(Music::Playing, "music1.mp3");
    EXPECT_EQ(calls().count("resumeMusic"), 1);

    audio().stopBackgroundMusic();
    expectState(Music::Stopped, "");
    EXPECT_EQ(calls().count("stopMusic"), 1);

    // Nothing left to pause, resume or stop.
    audio().pauseBackgroundMusic();
    audio().resumeBackgroundMusic();
    audio().stopBackgroundMusic();
    expectState(Music::Stopped, "");
    // The four are play, pause, resume and stop; the three calls made on the stopped engine add
    // nothing.
    EXPECT_EQ(calls().getCalls().size(), 4u);
    EXPECT_TRUE(log_.empty());
}

// Covers both states in which a resume has no effect: no track at all, and a track that is already
// playing.
TEST_F(AudioEngineTest, ResumeNeedsAPausedTrack) {
    audio().resumeBackgroundMusic();
    expectState(Music::Stopped, "");

    audio().playBackgroundMusic("music1.mp3");
    audio().resumeBackgroundMusic();
    expectState(Music::Playing, "music1.mp3");
    EXPECT_EQ(calls().count("resumeMusic"), 0);
}

TEST_F(AudioEngineTest, ANewTrackReplacesAPausedOne) {
    audio().playBackgroundMusic("music1.mp3");
    audio().pauseBackgroundMusic();
    audio().playBackgroundMusic("music2.mp3", engine::AudioEngine::Loop::Once);
    expectState(Music::Playing, "music2.mp3");
    EXPECT_EQ(calls().count("playMusic", "music2.mp3"), 1);
    EXPECT_FALSE(calls().getCalls().back().loop);

    audio().pauseBackgroundMusic();
    audio().resumeBackgroundMusic();
    // One resume in total, so replacing the paused track was a new play and not a resume followed
    // by a play.
    EXPECT_EQ(calls().count("resumeMusic"), 1);
}

// The reported state follows the request, not the sound: a track that cannot be found still counts
// as playing and can be paused.
TEST_F(AudioEngineTest, AMissingTrackLogsOnceAndTheStateStillFollows) {
    audio().playBackgroundMusic("music1.mp3");
    audio().playBackgroundMusic("gone.mp3");
    expectState(Music::Playing, "gone.mp3");
    EXPECT_EQ(calls().count("stopMusic"), 1) << "the old track must not play on";
    EXPECT_EQ(calls().count("playMusic", "gone.mp3"), 0);

    audio().pauseBackgroundMusic();
    expectState(Music::Paused, "gone.mp3");
    audio().playBackgroundMusic("gone.mp3");
    audio().playBackgroundMusic("gone.mp3");

    // "gone.mp3" was requested three times, once of them while paused, and is still reported once.
    EXPECT_EQ(log_.size(), 1u);
    EXPECT_EQ(logCount("gone.mp3"), 1);
}

TEST_F(AudioEngineTest, EffectsAreForwardedAndMissingOnesLogOnce) {
    unsigned first = audio().playEffect("click.mp3");
    unsigned second = audio().playEffect("click.mp3", engine::AudioEngine::Loop::Forever);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(calls().count("playEffect", "click.mp3"), 2);
    EXPECT_TRUE(calls().getCalls().back().loop);

    audio().stopEffect(first);
    audio().stopEffect(0);  // "not played" is not an effect
    audio().pauseAllEffects();
    audio().resumeAllEffects();
    audio().stopAllEffects();
    // stopEffect is expected once despite two calls, since id 0 is dropped before it reaches the
    // backend.
    for (const char* name :
         {"stopEffect", "pauseAllEffects", "resumeAllEffects", "stopAllEffects"}) {
        EXPECT_EQ(calls().count(name), 1) << name;
    }

    EXPECT_EQ(audio().playEffect("wrongold.mp3"), 0u);
    EXPECT_EQ(audio().playEffect("wrongold.mp3"), 0u);
    EXPECT_EQ(calls().count("playEffect", "wrongold.mp3"), 0);
    EXPECT_EQ(log_.size(), 1u);
    EXPECT_EQ(logCount("wrongold.mp3"), 1);
}

TEST_F(AudioEngineTest, VolumeIsKeptWithinZeroAndOne) {
    struct Case {
        float given;
        float kept;
    };
    // NaN needs its own row because every ordered comparison with it is false, so a simple range
    // check can let it through. The kept values are exact in a float, which allows EXPECT_EQ.
    for (const Case& c : std::vector<Case>{{0.25f, 0.25f}, {1.5f, 1}, {-1, 0}, {NAN, 0}, {0, 0}}) {
        audio().setBackgroundMusicVolume(c.given);
        EXPECT_EQ(audio().getBackgroundMusicVolume(), c.kept) << c.given;
        EXPECT_EQ(calls().getMusicVolume(), c.kept) << c.given;
    }
}

TEST_F(AudioEngineTest, ThereIsAlwaysABackend) {
    audio().setBackend(nullptr);
    ASSERT_NE(audio().getBackend(), nullptr);
    EXPECT_STREQ(audio().getBackend()->getName(), "null");
    audio().playBackgroundMusic("music1.mp3");
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, ResetForgetsTheStateAndStopsTheSound) {
    audio().playBackgroundMusic("music1.mp3");
    audio().playEffect("gone.mp3");
    audio().reset();
    expectState(Music::Stopped, "");
    EXPECT_EQ(calls().count("stopMusic"), 1);
    EXPECT_EQ(calls().count("stopAllEffects"), 1);

    audio().playEffect("gone.mp3");
    // One line from before the reset and one from after it: reset also clears the memory of names
    // already reported.
    EXPECT_EQ(logCount("gone.mp3"), 2) << "after a reset a missing file is reported again";
}

// No audio device: the engine goes on with the null backend.
TEST_F(AudioEngineTest, WithoutADeviceTheNullBackendIsUsed) {
    const char* before = getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer from getenv; afterwards "before" only tells
    // whether the variable was set.
    std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-audio-driver", 1);

    audio().openBackend(&engine::SdlAudioBackend::open);

    if (before) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    EXPECT_STREQ(audio().getBackend()->getName(), "null");
    EXPECT_EQ(log_.size(), 1u);
    EXPECT_EQ(logCount("no audio device"), 1);

    // The fallback must be a working backend, so the usual state changes and call records are
    // checked on it too.
    audio().playBackgroundMusic("music1.mp3");
    audio().pauseBackgroundMusic();
    EXPECT_TRUE(audio().isBackgroundMusicPaused());
    EXPECT_EQ(calls().count("playMusic", "music1.mp3"), 1);
}

}  // namespace
