// SPDX-License-Identifier: GPL-3.0-or-later
// Calls kept while the audio device opens, replayed in order once it has.
#include "engine/audio/pending/PendingAudioBackend.h"

#include "engine/base/Clock.h"

namespace engine {

// Turns backend calls into time-stamped entries in one list, then turns them back into calls on
// the real backend. The play, pause, resume, stop-all and volume methods go through keep, which
// notes the clock at the moment of the call. replayInto walks the list from the oldest entry on
// and reads the time stamp for effects alone.
void PendingAudioBackend::keep(Kind kind, const std::string& path, bool loop, float volume) {
    Call call;
    call.kind = kind;
    call.path = path;
    call.loop = loop;
    call.volume = volume;
    call.atMicros = Clock::nowMicroseconds();
    calls_.push_back(std::move(call));
}

bool PendingAudioBackend::playMusic(const std::string& path, bool loop) {
    keep(Kind::PlayMusic, path, loop);
    // True says only that the call was kept; the real backend's own result comes at replay and is
    // not read there.
    return true;
}

void PendingAudioBackend::pauseMusic() {
    keep(Kind::PauseMusic);
}

void PendingAudioBackend::resumeMusic() {
    keep(Kind::ResumeMusic);
}

void PendingAudioBackend::stopMusic() {
    keep(Kind::StopMusic);
}

void PendingAudioBackend::setMusicVolume(float volume) {
    keep(Kind::MusicVolume, "", false, volume);
}

unsigned PendingAudioBackend::playEffect(const std::string& path, bool loop) {
    keep(Kind::PlayEffect, path, loop);
    return 0;
}

void PendingAudioBackend::pauseAllEffects() {
    keep(Kind::PauseEffects);
}

void PendingAudioBackend::resumeAllEffects() {
    keep(Kind::ResumeEffects);
}

void PendingAudioBackend::stopAllEffects() {
    keep(Kind::StopEffects);
}

// AudioEngine::adoptOpened calls this just before it swaps the backends, so later engine calls
// reach the real one after the kept ones.
void PendingAudioBackend::replayInto(AudioBackend& backend, int64_t nowMicros) {
    for (const Call& call : calls_) {
        switch (call.kind) {
            case Kind::PlayMusic:
                backend.playMusic(call.path, call.loop);
                break;
            case Kind::PauseMusic:
                backend.pauseMusic();
                break;
            case Kind::ResumeMusic:
                backend.resumeMusic();
                break;
            case Kind::StopMusic:
                backend.stopMusic();
                break;
            case Kind::MusicVolume:
                backend.setMusicVolume(call.volume);
                break;
            // A one-shot kept at 1000000 still plays at 1300000, exactly on the limit, but not at
            // 1300001.
            case Kind::PlayEffect:
                // A click heard late is worse than none; a loop is meant to be going on.
                if (call.loop || nowMicros - call.atMicros <= kEffectLifetimeMicros)
                    backend.playEffect(call.path, call.loop);
                break;
            case Kind::PauseEffects:
                backend.pauseAllEffects();
                break;
            case Kind::ResumeEffects:
                backend.resumeAllEffects();
                break;
            // Earlier entries are not pruned, so an effect kept before this stop is started and
            // then stopped again.
            case Kind::StopEffects:
                backend.stopAllEffects();
                break;
        }
    }
    calls_.clear();
}

}  // namespace engine
