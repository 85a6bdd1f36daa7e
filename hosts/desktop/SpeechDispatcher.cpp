// SPDX-License-Identifier: GPL-3.0-or-later
// libspeechd by dlopen: the few calls the game makes, declared here as the library exports
// them (speechd_types.h, libspeechd.h of 0.11), so building needs no speech-dispatcher either.
#include "hosts/desktop/SpeechDispatcher.h"

#include <dlfcn.h>

#include <cstdlib>

#include "engine/base/Log.h"

namespace {

// Speaks text through a C library loaded at run time, with each function looked up by name where
// it is called. speak() drives it all: open() loads the library and connects on the first call,
// hasVoiceFor() searches the voice list, and then the language is set and the text queued. The
// result of open() is kept in state_, so a failure is not tried again by the same object. The
// fields of Voice are read straight from the library's memory, so their order and types must match
// its own struct.
struct Voice {  // SPDVoice
    char* name;
    char* language;
    char* variant;
};
constexpr int kModeSingle = 0;    // SPD_MODE_SINGLE
constexpr int kPriorityText = 3;  // SPD_TEXT: queued after anything already being said

using OpenFunction = void* (*)(const char*, const char*, const char*, int, void*, int, char**);
using CloseFunction = void (*)(void*);
using SetLanguageFunction = int (*)(void*, const char*);
using SayFunction = int (*)(void*, int, const char*);
using ListVoicesFunction = Voice** (*)(void*);
using FreeVoicesFunction = void (*)(Voice**);

// Null when the library does not export the name. The cast is unchecked, so Function must match
// the real signature.
template <typename Function>
Function symbol(void* library, const char* name) {
    return reinterpret_cast<Function>(dlsym(library, name));
}

// "pt-BR" and "PT_br" both give "pt"; a tag with no separator is kept whole, since substr accepts
// npos as a length. Only ASCII letters are lowered, so the locale plays no part.
std::string primaryOf(const std::string& tag) {
    std::string primary = tag.substr(0, tag.find_first_of("-_"));
    for (char& c : primary) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return primary;
}

}  // namespace

SpeechDispatcher::~SpeechDispatcher() {
    if (connection_ && library_) {
        // The connection goes first, because spd_close is code inside the library that dlclose may
        // unmap.
        if (auto close = symbol<CloseFunction>(library_, "spd_close"))
            close(connection_);
    }
    if (library_)
        dlclose(library_);
}

bool SpeechDispatcher::open() {
    if (state_ != State::Unopened)
        return state_ == State::Open;
    // Set before the first attempt, so every early return below leaves the state at Unavailable
    // and later calls stop at the check above.
    state_ = State::Unavailable;
    library_ = dlopen(libraryName_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library_) {
        engine::log("speech: no speech-dispatcher library, the game's own voice speaks");
        return false;
    }
    auto openConnection = symbol<OpenFunction>(library_, "spd_open2");
    // These two are looked up only to prove they exist: speak() calls both without a null check.
    // The voice list functions are not required here, as hasVoiceFor() copes without them.
    if (!openConnection || !symbol<SayFunction>(library_, "spd_say") ||
        !symbol<SetLanguageFunction>(library_, "spd_set_language")) {
        engine::log(
            "speech: speech-dispatcher library without spd_open2, the game's own voice "
            "speaks");
        return false;
    }
    char* error = nullptr;
    // autospawn 0: a daemon the session runs, never one started for a game.
    connection_ = openConnection("quennet", "main", nullptr, kModeSingle, nullptr, 0, &error);
    if (!connection_) {
        engine::log("speech: speech-dispatcher is not running, the game's own voice speaks");
        std::free(error);
        return false;
    }
    state_ = State::Open;
    return true;
}

bool SpeechDispatcher::hasVoiceFor(const std::string& language) {
    // The answer for the last language is kept, so repeated texts in one language do not fetch the
    // list again. Needs an open connection, which speak() ensures by calling open() first.
    if (language == lastLanguage_)
        return lastHadVoice_;
    lastLanguage_ = language;
    lastHadVoice_ = false;
    auto list = symbol<ListVoicesFunction>(library_, "spd_list_synthesis_voices");
    auto release = symbol<FreeVoicesFunction>(library_, "free_spd_voices");
    Voice** voices = list ? list(connection_) : nullptr;
    const std::string wanted = primaryOf(language);
    // The list ends with a null pointer; a null list skips the loop and leaves the answer false.
    // Only primary tags are compared, so a "pt-PT" voice serves "pt-BR".
    for (Voice** voice = voices; voice && *voice; ++voice) {
        if ((*voice)->language && primaryOf((*voice)->language) == wanted) {
            lastHadVoice_ = true;
            break;
        }
    }
    if (voices && release)
        release(voices);
    return lastHadVoice_;
}

bool SpeechDispatcher::speak(const std::string& text, const std::string& language) {
    // The order matters: an empty text never loads the library, and the voice list is asked for
    // only once the connection is open.
    if (text.empty() || !open() || !hasVoiceFor(language))
        return false;
    symbol<SetLanguageFunction>(library_, "spd_set_language")(connection_, language.c_str());
    return symbol<SayFunction>(library_, "spd_say")(connection_, kPriorityText, text.c_str()) >= 0;
}
