// SPDX-License-Identifier: GPL-3.0-or-later
// What an audio backend does. The AudioEngine keeps the state (track, playing, paused,
// volume); a backend only makes the sound. See sdl/ and null/.
#pragma once

#include <string>

namespace engine {

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual const char* getName() const = 0;

    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;  // 0..1

    // Returns an id > 0, or 0 when the effect could not be played.
    virtual unsigned playEffect(const std::string& path, bool loop) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
};

}  // namespace engine
