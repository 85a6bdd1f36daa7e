// SPDX-License-Identifier: GPL-3.0-or-later
// Effects and background music by file name. Keeps the music state itself: "playing" is true
// while a track plays and is not paused.
//
// Backends: the one the host opens (SDL_mixer where an audio device opens) and the null one, which
// records every call; with no audio device the null backend is used, never a failure.
// A file that cannot be found or decoded logs one line; the state still follows the calls.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <set>
#include <string>

namespace engine {

class AudioBackend;

class AudioEngine {
  public:
    static AudioEngine& shared();

    // Whether a track or effect starts again at its end.
    enum class Loop { Once, Forever };

    // Music -------------------------------------------------------------
    void playBackgroundMusic(const std::string& file, Loop loop = Loop::Forever);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();  // only a paused track resumes
    void stopBackgroundMusic();
    bool isBackgroundMusicPlaying() const { return !track_.empty() && playing_ && !paused_; }
    bool isBackgroundMusicPaused() const { return !track_.empty() && paused_; }
    const std::string& getBackgroundMusicTrack() const { return track_; }
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    // Effects -----------------------------------------------------------
    unsigned playEffect(const std::string& file, Loop loop = Loop::Once);
    void stopEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();

    // Backend -----------------------------------------------------------
    // The host chooses the backend: `opener` makes it (SdlAudioBackend::open on the desktop,
    // in the browser and on the phone) or returns null with the reason in `error`; then the
    // null backend is used, with one log line.
    using Opener = std::function<std::unique_ptr<AudioBackend>(std::string& error)>;
    void openBackend(const Opener& opener);
    // The same on a thread of its own, so the device search does not hold up the first frame.
    // Until update() finds it done, calls are kept and then replayed in order (see
    // PendingAudioBackend); the state above follows the calls all along.
    void openBackendInBackground(Opener opener);
    bool isOpening() const { return opening_.valid(); }
    // Once a frame: takes the backend opened in the background when it is ready.
    void update() { adoptOpened(Adopt::IfReady); }
    void setBackend(std::unique_ptr<AudioBackend> backend);  // resets the state
    AudioBackend* getBackend();  // never null: a null backend is made on first use
    void reset();                // stops everything, forgets the state (tests)

  private:
    AudioEngine();
    ~AudioEngine();
    // Full path of a sound, or "" after logging (once per name) that it is missing.
    std::string resolve(const std::string& file);
    // Puts the backend opened in the background in place: waiting for it, or only if ready.
    enum class Adopt { Wait, IfReady };
    void adoptOpened(Adopt when);
    struct Opened {
        std::unique_ptr<AudioBackend> backend;
        std::string error;
    };

    std::unique_ptr<AudioBackend> backend_;
    std::future<Opened> opening_;
    std::string track_;
    bool playing_ = false;
    bool paused_ = false;
    float musicVolume_ = 1;
    std::set<std::string> reportedFiles_;
};

}  // namespace engine
