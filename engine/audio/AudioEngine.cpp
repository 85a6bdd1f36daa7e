// SPDX-License-Identifier: GPL-3.0-or-later
// The audio state machine. The music state lives here, not in the backend, because mixers
// disagree on what "playing" means while paused.
//
//   stopped --playBackgroundMusic--> playing --pauseBackgroundMusic--> paused
//   paused --resumeBackgroundMusic--> playing;  any --stopBackgroundMusic--> stopped
//   any --playBackgroundMusic(new track)--> playing (the new track replaces the old)
//
// A sound that cannot be found changes the state all the same, so the game's logic does not
// depend on whether its files are installed; only the backend call is skipped.
#include "engine/audio/AudioEngine.h"

#include <chrono>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/audio/pending/PendingAudioBackend.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {

AudioEngine& AudioEngine::shared() {
    static AudioEngine instance;
    return instance;
}

AudioEngine::AudioEngine() = default;
AudioEngine::~AudioEngine() {
    if (opening_.valid())
        opening_.wait();  // the thread must not outlive the engine it reports to
}

std::string AudioEngine::resolve(const std::string& file) {
    std::string path = FileUtils::shared().fullPathForFilename(file);
    if (path.empty() && reportedFiles_.insert(file).second) {
        log("AudioEngine: sound file %s not found", file.c_str());
    }
    return path;
}

// Music -------------------------------------------------------------------

void AudioEngine::playBackgroundMusic(const std::string& file, Loop loop) {
    std::string path = resolve(file);
    AudioBackend* backend = getBackend();
    if (path.empty()) {
        // Nothing to play, but the old track must not go on as if it were the new one.
        if (!track_.empty()) {
            backend->stopMusic();
        }
    } else {
        backend->playMusic(path, loop == Loop::Forever);
    }
    track_ = file;
    playing_ = !file.empty();
    paused_ = false;
}

void AudioEngine::pauseBackgroundMusic() {
    if (!isBackgroundMusicPlaying()) {
        return;
    }
    paused_ = true;
    getBackend()->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    if (!isBackgroundMusicPaused()) {
        return;
    }
    paused_ = false;
    getBackend()->resumeMusic();
}

void AudioEngine::stopBackgroundMusic() {
    if (track_.empty()) {
        return;
    }
    getBackend()->stopMusic();
    track_.clear();
    playing_ = false;
    paused_ = false;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    if (!(volume >= 0)) {
        volume = 0;  // also catches NaN
    } else if (volume > 1) {
        volume = 1;
    }
    musicVolume_ = volume;
    getBackend()->setMusicVolume(volume);
}

// Effects -----------------------------------------------------------------

unsigned AudioEngine::playEffect(const std::string& file, Loop loop) {
    std::string path = resolve(file);
    if (path.empty()) {
        return 0;
    }
    return getBackend()->playEffect(path, loop == Loop::Forever);
}

void AudioEngine::stopEffect(unsigned id) {
    if (id != 0) {
        getBackend()->stopEffect(id);
    }
}

void AudioEngine::pauseAllEffects() {
    getBackend()->pauseAllEffects();
}

void AudioEngine::resumeAllEffects() {
    getBackend()->resumeAllEffects();
}

void AudioEngine::stopAllEffects() {
    getBackend()->stopAllEffects();
}

// Backend -----------------------------------------------------------------

void AudioEngine::openBackend(const Opener& opener) {
    adoptOpened(Adopt::Wait);
    backend_.reset();  // close a device already open before opening it again
    std::string error;
    std::unique_ptr<AudioBackend> backend = opener ? opener(error) : nullptr;
    if (!backend) {
        log("AudioEngine: no audio device (%s); sound is off", error.c_str());
        backend.reset(new NullAudioBackend());
    }
    setBackend(std::move(backend));
}

void AudioEngine::openBackendInBackground(Opener opener) {
    adoptOpened(Adopt::Wait);
    backend_.reset();
    setBackend(std::make_unique<PendingAudioBackend>());
    // Only the opening runs on the thread; every call on the backend stays on this one.
    opening_ = std::async(std::launch::async, [opener = std::move(opener)] {
        Opened opened;
        opened.backend = opener(opened.error);
        return opened;
    });
}

void AudioEngine::adoptOpened(Adopt when) {
    if (!opening_.valid())
        return;
    if (when == Adopt::IfReady &&
        opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    Opened opened = opening_.get();
    if (!opened.backend) {
        log("AudioEngine: no audio device (%s); sound is off", opened.error.c_str());
        opened.backend = std::make_unique<NullAudioBackend>();
    }
    if (auto* pending = dynamic_cast<PendingAudioBackend*>(backend_.get()))
        pending->replayInto(*opened.backend, Clock::nowMicroseconds());
    backend_ = std::move(opened.backend);
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    adoptOpened(Adopt::Wait);
    backend_ = std::move(backend);
    track_.clear();
    playing_ = false;
    paused_ = false;
    musicVolume_ = 1;
}

AudioBackend* AudioEngine::getBackend() {
    if (!backend_) {
        backend_.reset(new NullAudioBackend());
    }
    return backend_.get();
}

void AudioEngine::reset() {
    adoptOpened(Adopt::Wait);
    if (backend_) {
        if (!track_.empty()) {
            backend_->stopMusic();
        }
        backend_->stopAllEffects();
        if (musicVolume_ != 1) {
            backend_->setMusicVolume(1);
        }
    }
    track_.clear();
    playing_ = false;
    paused_ = false;
    musicVolume_ = 1;
    reportedFiles_.clear();
}

}  // namespace engine
