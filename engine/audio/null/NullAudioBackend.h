// SPDX-License-Identifier: GPL-3.0-or-later
// Makes no sound and records every call, so tests can see what the game asked for.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
  public:
    struct Call {
        std::string name;  // "playMusic", "pauseMusic", "playEffect", ...
        std::string file;  // the path, for play calls
        bool loop = false;
    };

    const char* getName() const override { return "null"; }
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

    const std::vector<Call>& getCalls() const { return calls_; }
    // How many calls named `name` (and, when given, with a path ending in `file`).
    int count(const std::string& name, const std::string& file = "") const;
    void clear() { calls_.clear(); }
    float getMusicVolume() const { return volume_; }

  private:
    std::vector<Call> calls_;
    unsigned nextEffect_ = 1;
    float volume_ = 1;
};

}  // namespace engine
