// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in while the audio device is still being opened (the search can take a tenth of a
// second when there is no device, too long to hold up the first frame). It makes no sound and
// keeps every call, in order, to replay into the real backend once that is ready: the music
// started and paused at once is then loaded and paused, as asked. Effects that would have
// ended or be stale by then are dropped; looping ones are kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class PendingAudioBackend : public AudioBackend {
  public:
    // Effects asked for longer ago than this are not played late.
    static constexpr int64_t kEffectLifetimeMicros = 300'000;

    const char* getName() const override { return "pending"; }
    bool playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    // 0: the effect has no id of its own until it is replayed.
    unsigned playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned) override {}
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;

    // Replays the calls kept so far into `backend` (an effect only if it is recent enough at
    // `nowMicros`) and forgets them.
    void replayInto(AudioBackend& backend, int64_t nowMicros);
    size_t getPendingCount() const { return calls_.size(); }

  private:
    enum class Kind {
        PlayMusic,
        PauseMusic,
        ResumeMusic,
        StopMusic,
        MusicVolume,
        PlayEffect,
        PauseEffects,
        ResumeEffects,
        StopEffects
    };
    struct Call {
        Kind kind;
        std::string path;
        bool loop = false;
        float volume = 1;
        int64_t atMicros = 0;
    };
    void keep(Kind kind, const std::string& path = "", bool loop = false, float volume = 1);

    std::vector<Call> calls_;
};

}  // namespace engine
