// SPDX-License-Identifier: GPL-3.0-or-later
// The silent backend: every call is recorded so tests can see what the game asked for.
#include "engine/audio/null/NullAudioBackend.h"

namespace engine {

// Appends each call to one list in the order made and plays nothing. Play calls keep their path
// and loop flag; the others store an empty path and false. The last volume goes to a field of its
// own, not into the list.
bool NullAudioBackend::playMusic(const std::string& path, bool loop) {
    calls_.push_back({"playMusic", path, loop});
    return true;
}

void NullAudioBackend::pauseMusic() {
    calls_.push_back({"pauseMusic", "", false});
}

void NullAudioBackend::resumeMusic() {
    calls_.push_back({"resumeMusic", "", false});
}

void NullAudioBackend::stopMusic() {
    calls_.push_back({"stopMusic", "", false});
}

void NullAudioBackend::setMusicVolume(float volume) {
    volume_ = volume;
    calls_.push_back({"setMusicVolume", "", false});
}

unsigned NullAudioBackend::playEffect(const std::string& path, bool loop) {
    calls_.push_back({"playEffect", path, loop});
    unsigned id = nextEffect_++;
    if (nextEffect_ == 0) {
        nextEffect_ = 1;  // 0 means "not played"
    }
    return id;
}

// The id is not kept, so the list shows that a stop was asked for but not for which effect.
void NullAudioBackend::stopEffect(unsigned) {
    calls_.push_back({"stopEffect", "", false});
}

void NullAudioBackend::pauseAllEffects() {
    calls_.push_back({"pauseAllEffects", "", false});
}

void NullAudioBackend::resumeAllEffects() {
    calls_.push_back({"resumeAllEffects", "", false});
}

void NullAudioBackend::stopAllEffects() {
    calls_.push_back({"stopAllEffects", "", false});
}

int NullAudioBackend::count(const std::string& name, const std::string& file) const {
    int n = 0;
    for (const Call& call : calls_) {
        if (call.name != name) {
            continue;
        }
        // An empty file matches on the name alone. Otherwise "a.ogg" matches "sounds/a.ogg" and
        // also "ba.ogg". The size check must come first, or the unsigned start position would
        // wrap.
        if (file.empty() ||
            (call.file.size() >= file.size() &&
             call.file.compare(call.file.size() - file.size(), file.size(), file) == 0)) {
            ++n;
        }
    }
    return n;
}

}  // namespace engine
