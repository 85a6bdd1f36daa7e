// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for libspeechd.so.2, built by the tests and loaded through the desktop's own
// dlopen: the calls the game makes, with the library's C signatures, recording what reached
// them. The fake_speechd_* calls let a test choose the daemon's voices and read the record.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Voice {  // SPDVoice
    char* name;
    char* language;
    char* variant;
};

struct Record {
    std::vector<std::string> voices;
    bool running = true;
    int opens = 0, closes = 0, says = 0, languagesSet = 0;
    int autospawn = -1, priority = -1;
    std::string text, language;
};

Record& record() {
    static Record kept;
    return kept;
}

int connection;  // what a connection points at: nothing is read through it

char* copy(const std::string& text) {
    char* out = new char[text.size() + 1];
    std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

}  // namespace

extern "C" {

// voices: the languages the daemon has voices for, comma-separated ("es,de"); running 0: no
// daemon, so no connection opens.
__attribute__((visibility("default"))) void fake_speechd_reset(const char* voices, int running) {
    record() = Record();
    record().running = running != 0;
    std::string list = voices ? voices : "";
    for (size_t start = 0; start < list.size();) {
        size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        if (end > start)
            record().voices.push_back(list.substr(start, end - start));
        start = end + 1;
    }
}

// "open", "close", "say", "language": how often each was called since the reset.
__attribute__((visibility("default"))) int fake_speechd_count(const char* call) {
    const std::string name = call ? call : "";
    const Record& r = record();
    return name == "open"       ? r.opens
           : name == "close"    ? r.closes
           : name == "say"      ? r.says
           : name == "language" ? r.languagesSet
                                : -1;
}

__attribute__((visibility("default"))) const char* fake_speechd_text() {
    return record().text.c_str();
}

__attribute__((visibility("default"))) const char* fake_speechd_language() {
    return record().language.c_str();
}

__attribute__((visibility("default"))) int fake_speechd_priority() {
    return record().priority;
}

__attribute__((visibility("default"))) int fake_speechd_autospawn() {
    return record().autospawn;
}

// The library's own calls ----------------------------------------------------------------

__attribute__((visibility("default"))) void* spd_open2(const char*, const char*, const char*, int,
                                                       void*, int autospawn, char** error) {
    ++record().opens;
    record().autospawn = autospawn;
    if (!record().running) {
        if (error)
            *error = static_cast<char*>(std::malloc(16));  // freed by the caller with free()
        if (error && *error)
            std::strcpy(*error, "no daemon");
        return nullptr;
    }
    return &connection;
}

__attribute__((visibility("default"))) void spd_close(void*) {
    ++record().closes;
}

__attribute__((visibility("default"))) int spd_set_language(void*, const char* language) {
    ++record().languagesSet;
    record().language = language ? language : "";
    return 0;
}

__attribute__((visibility("default"))) int spd_say(void*, int priority, const char* text) {
    ++record().says;
    record().priority = priority;
    record().text = text ? text : "";
    return 1;
}

__attribute__((visibility("default"))) Voice** spd_list_synthesis_voices(void*) {
    const auto& voices = record().voices;
    Voice** list = new Voice*[voices.size() + 1];
    for (size_t i = 0; i < voices.size(); ++i)
        list[i] = new Voice{copy("voice-" + voices[i]), copy(voices[i]), copy("none")};
    list[voices.size()] = nullptr;
    return list;
}

__attribute__((visibility("default"))) void free_spd_voices(Voice** voices) {
    for (Voice** voice = voices; voice && *voice; ++voice) {
        delete[](*voice)->name;
        delete[](*voice)->language;
        delete[](*voice)->variant;
        delete *voice;
    }
    delete[] voices;
}

}  // extern "C"
