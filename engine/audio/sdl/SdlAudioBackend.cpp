// SPDX-License-Identifier: GPL-3.0-or-later
// SDL_mixer backend. Effect ids are unique per play, not channel numbers, so stopping an
// effect that already ended cannot stop a later one that reuses its channel.
#include "engine/audio/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Plays one music track at a time and short effects that can overlap, all through SDL_mixer.
// open() starts SDL audio, then the mixer, then sizes channelOwners_ to the channels obtained; the
// destructor undoes this in reverse. playEffect() takes its sound from the chunkFor() cache and
// records a fresh id against the channel, and stopEffect() searches that table for the id. Load
// failures and failed music starts go through reportOnce(), so a missing file requested repeatedly
// gives one log line.
const int kFrequency = 44100;
const int kChannels = 2;
const int kChunkSize = 2048;
const int kMixingChannels = 16;

}  // namespace

std::unique_ptr<AudioBackend> SdlAudioBackend::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // The result is not checked: without MP3 support the backend still opens, and an MP3 track
    // then fails to load in playMusic().
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int channels = Mix_AllocateChannels(kMixingChannels);
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    // Sized by the count the mixer returned, so each index in this table is a channel number.
    backend->channelOwners_.assign(static_cast<size_t>(channels > 0 ? channels : 0), 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    // Playback stops before anything is freed, since the mixer may still be reading a chunk;
    // chunks and music go before the device closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& entry : chunks_) {
        Mix_FreeChunk(entry.second);
    }
    if (music_) {
        Mix_FreeMusic(music_);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::reportOnce(const std::string& path, const char* what) {
    // insert() reports true only for a new key. As the key includes the action, a load failure and
    // a play failure of one path are each logged.
    if (reported_.insert(std::string(what) + ' ' + path).second) {
        log("Audio: cannot %s %s: %s", what, path.c_str(), Mix_GetError());
    }
}

// Music -------------------------------------------------------------------

bool SdlAudioBackend::playMusic(const std::string& path, bool loop) {
    // The same path restarts the track already loaded. After a failed load music_ is null, so the
    // next call tries the file again.
    if (!music_ || path != musicPath_) {
        Mix_HaltMusic();
        if (music_) {
            Mix_FreeMusic(music_);
            music_ = nullptr;
            musicPath_.clear();
        }
        music_ = Mix_LoadMUS(path.c_str());
        if (!music_) {
            reportOnce(path, "load music");
            return false;
        }
        musicPath_ = path;
    }
    // This count is of plays, while Mix_PlayChannel counts extra repeats: once is 1 here and 0
    // there.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        reportOnce(path, "play music");
        return false;
    }
    return true;
}

void SdlAudioBackend::pauseMusic() {
    Mix_PauseMusic();
}

void SdlAudioBackend::resumeMusic() {
    Mix_ResumeMusic();
}

void SdlAudioBackend::stopMusic() {
    Mix_HaltMusic();
}

void SdlAudioBackend::setMusicVolume(float volume) {
    // Adding 0.5 rounds to the nearest step: with a maximum of 128, 0.7 gives 89.6 and becomes 90,
    // not 89.
    Mix_VolumeMusic(static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
}

// Effects -----------------------------------------------------------------

Mix_Chunk* SdlAudioBackend::chunkFor(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) {
        return it->second;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        reportOnce(path, "load effect");
        return nullptr;
    }
    // Only successful loads are cached, and they stay until the destructor; a failed path is read
    // again next time.
    chunks_.emplace(path, chunk);
    return chunk;
}

unsigned SdlAudioBackend::playEffect(const std::string& path, bool loop) {
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk) {
        return 0;
    }
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || static_cast<size_t>(channel) >= channelOwners_.size()) {
        return 0;  // every channel busy: the effect is dropped, as mixers do
    }
    unsigned id = nextEffect_++;
    // After 4294967295 the counter wraps to 0, which means no effect, so it moves on to 1.
    if (nextEffect_ == 0) {
        nextEffect_ = 1;
    }
    // This overwrites the id of an effect that ended by itself, which otherwise stays in the
    // table.
    channelOwners_[static_cast<size_t>(channel)] = id;
    return id;
}

void SdlAudioBackend::stopEffect(unsigned id) {
    if (id == 0) {
        return;
    }
    for (size_t channel = 0; channel < channelOwners_.size(); ++channel) {
        if (channelOwners_[channel] == id) {
            Mix_HaltChannel(static_cast<int>(channel));
            channelOwners_[channel] = 0;
            return;
        }
    }
}

void SdlAudioBackend::pauseAllEffects() {
    Mix_Pause(-1);
}

void SdlAudioBackend::resumeAllEffects() {
    Mix_Resume(-1);
}

void SdlAudioBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
    // Forgetting the owners makes every id handed out earlier match nothing in stopEffect().
    channelOwners_.assign(channelOwners_.size(), 0);
}

}  // namespace engine
