// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's own voice: speech-dispatcher, through libspeechd loaded when first needed, so
// the program runs where it is absent. Only a speech-dispatcher the session already runs is
// used (none is started), and only when it has a voice of the language; otherwise speak()
// returns false and the game plays its shipped recording.
#pragma once

#include <string>
#include <utility>

class SpeechDispatcher {
  public:
    static constexpr const char* kLibrary = "libspeechd.so.2";

    // library: what dlopen is given (another one only in tests).
    explicit SpeechDispatcher(std::string library = kLibrary) : libraryName_(std::move(library)) {}
    ~SpeechDispatcher();
    SpeechDispatcher(const SpeechDispatcher&) = delete;
    SpeechDispatcher& operator=(const SpeechDispatcher&) = delete;

    // language: a BCP 47 tag ("pt-BR"); true when speech-dispatcher took the text.
    bool speak(const std::string& text, const std::string& language);

  private:
    enum class State { Unopened, Open, Unavailable };
    bool open();
    bool hasVoiceFor(const std::string& language);

    std::string libraryName_;
    State state_ = State::Unopened;
    void* library_ = nullptr;
    void* connection_ = nullptr;
    std::string lastLanguage_;
    bool lastHadVoice_ = false;
};
