// SPDX-License-Identifier: GPL-3.0-or-later
// Sound through SDL_mixer: one music stream (mp3), effects as cached chunks on mixer channels.
// Hosts hand open() to AudioEngine::openBackend; the game uses the AudioEngine only.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

// SDL_mixer's own types, declared here so that SDL headers stay inside this folder's .cpp.
struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class SdlAudioBackend : public AudioBackend {
  public:
    // Opens the audio device; null with `error` set when there is none.
    static std::unique_ptr<AudioBackend> open(std::string& error);
    ~SdlAudioBackend() override;

    const char* getName() const override { return "sdl"; }
    bool playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;

  private:
    SdlAudioBackend() = default;
    Mix_Chunk* chunkFor(const std::string& path);
    void reportOnce(const std::string& path, const char* what);

    _Mix_Music* music_ = nullptr;  // the current track, kept for a replay
    std::string musicPath_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<unsigned> channelOwners_;  // effect id playing on each channel, 0 when none
    unsigned nextEffect_ = 1;
    std::set<std::string> reported_;  // "<what> <path>" already logged
};

}  // namespace engine
