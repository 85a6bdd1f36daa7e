// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL_mixer backend on SDL's dummy audio driver: real decoding, undecodable files and
// effect ids that outlive their channel.
#include "engine/audio/sdl/SdlAudioBackend.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace fs = std::filesystem;
using engine::AudioEngine;

namespace {

// A short 16-bit mono tone.
void writeWav(const std::string& path, int samples) {
    // Writes the low byte first whatever the host's byte order, as WAV requires: 22050 is 0x5622
    // and goes out as 22 56 00 00.
    auto put32 = [](std::ofstream& out, uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.put(static_cast<char>((v >> (8 * i)) & 0xff));
        }
    };
    auto put16 = [](std::ofstream& out, uint16_t v) {
        out.put(static_cast<char>(v & 0xff));
        out.put(static_cast<char>(v >> 8));
    };
    const uint32_t rate = 22050;
    // Two bytes per sample: 2205 samples give 4410 bytes and last a tenth of a second at this
    // rate.
    const uint32_t bytes = static_cast<uint32_t>(samples) * 2;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 4 for "WAVE", 24 for the format chunk, 8 for
    // the data header, then the samples.
    put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, rate);
    // Bytes per second, which must agree with the two bytes per mono frame written next.
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, bytes);
    for (int i = 0; i < samples; ++i) {
        // A square wave that changes sign every 25 samples, so one period is 50 samples, or 441
        // Hz. The cast wraps -8000 to 57536, its 16-bit two's complement form.
        put16(out, static_cast<uint16_t>((i / 25) % 2 ? 8000 : -8000));
    }
}

class SdlAudioBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/quennet-sdlaudio-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = std::string(pattern) + "/";
        writeWav(dir_ + "tone.wav", 2205);
        writeWav(dir_ + "tone2.wav", 4410);
        std::ofstream(dir_ + "bad.mp3") << "this is not an mp3 file at all";
        // Names not found in the temporary directory are looked up in the source assets, which is
        // where the optional mp3 check gets its file.
        engine::FileUtils::shared().setSearchPaths({dir_, QUENNET_SOURCE_ASSETS});
        previousSink_ =
            engine::setLogSink([this](const std::string& line) { log_.push_back(line); });

        // Has to be set before the backend opens, since SDL reads it when it picks the audio
        // driver. The dummy driver needs no sound hardware.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        AudioEngine::shared().openBackend(&engine::SdlAudioBackend::open);
        // A failed open shows up as a different backend, not as an error, so the name is what
        // tells whether SDL is in use.
        if (std::string(AudioEngine::shared().getBackend()->getName()) != "sdl") {
            GTEST_SKIP() << "SDL's dummy audio driver did not open here";
        }
        // Drops whatever opening logged, so that tests can count lines from zero.
        log_.clear();
    }
    void TearDown() override {
        AudioEngine::shared().reset();
        AudioEngine::shared().setBackend(nullptr);  // closes the device
        engine::setLogSink(previousSink_);
        engine::FileUtils::shared().reset();
        fs::remove_all(dir_);
    }
    int logCount(const std::string& text) const {
        int n = 0;
        for (const std::string& line : log_) {
            n += line.find(text) != std::string::npos;
        }
        return n;
    }

    std::string dir_;
    std::vector<std::string> log_;
    engine::LogSink previousSink_;
};

TEST_F(SdlAudioBackendTest, PlaysMusicAndEffectsFromRealFiles) {
    AudioEngine& audio = AudioEngine::shared();
    audio.playBackgroundMusic("tone.wav");
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    // Asks the mixer itself, as the engine's state would say "playing" even without sound. This
    // call also returns 1 for paused music, hence the separate Mix_PausedMusic checks.
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    audio.pauseBackgroundMusic();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    audio.resumeBackgroundMusic();
    EXPECT_EQ(Mix_PausedMusic(), 0);
    audio.setBackgroundMusicVolume(0.5f);
    // Passing -1 reads the volume without changing it.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);

    EXPECT_NE(audio.playEffect("tone.wav"), 0u);
    EXPECT_TRUE(log_.empty());

    // A track started while another is paused is heard, not left paused by the mixer.
    audio.pauseBackgroundMusic();
    audio.playBackgroundMusic("tone2.wav");
    EXPECT_EQ(Mix_PausedMusic(), 0);
    audio.pauseBackgroundMusic();
    // The same track again, this time from its own paused state: it must also start unpaused.
    audio.playBackgroundMusic("tone2.wav");
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 1);

    // Without the asset this part is passed over and the test still stands on the WAV files.
    if (!engine::FileUtils::shared().fullPathForFilename("music1.mp3").empty()) {
        audio.playBackgroundMusic("music1.mp3");
        EXPECT_EQ(Mix_PlayingMusic(), 1) << "mp3 music must decode";
        EXPECT_TRUE(log_.empty());
    }
    audio.stopBackgroundMusic();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(SdlAudioBackendTest, AnUndecodableFileLogsOncePerName) {
    AudioEngine& audio = AudioEngine::shared();
    audio.playBackgroundMusic("bad.mp3");
    audio.playBackgroundMusic("bad.mp3");
    EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << "the state follows the calls";
    EXPECT_EQ(audio.playEffect("bad.mp3"), 0u);
    EXPECT_EQ(audio.playEffect("bad.mp3"), 0u);

    // Four failed calls leave two lines: music and effects each remember the name separately, so a
    // failure in one does not silence the other.
    EXPECT_EQ(log_.size(), 2u);
    EXPECT_EQ(logCount("music"), 1);
    EXPECT_EQ(logCount("effect"), 1);
}

TEST_F(SdlAudioBackendTest, StoppingAnEndedEffectLeavesItsChannelsNextEffectAlone) {
    AudioEngine& audio = AudioEngine::shared();
    // Looped, because the tone lasts only a tenth of a second and might end by itself before the
    // checks.
    unsigned first = audio.playEffect("tone.wav", engine::AudioEngine::Loop::Forever);
    audio.stopAllEffects();
    // The channel freed by stopAllEffects can be handed out again here, so only the new id tells
    // the two effects apart.
    unsigned second = audio.playEffect("tone.wav", engine::AudioEngine::Loop::Forever);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);

    audio.stopEffect(first);
    // With -1 the mixer counts all playing channels: 1 means the stale id did not stop the second
    // effect.
    EXPECT_EQ(Mix_Playing(-1), 1);
    audio.stopEffect(second);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlAudioBackendTest, TheDeviceReopensAfterClosing) {
    AudioEngine::shared().setBackend(nullptr);
    AudioEngine::shared().openBackend(&engine::SdlAudioBackend::open);
    EXPECT_STREQ(AudioEngine::shared().getBackend()->getName(), "sdl");
    // Playing an effect shows that the reopened device is usable, beyond the backend reporting its
    // name.
    EXPECT_NE(AudioEngine::shared().playEffect("tone.wav"), 0u);
}

}  // namespace
