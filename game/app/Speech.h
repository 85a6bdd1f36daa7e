// SPDX-License-Identifier: GPL-3.0-or-later
// Saying an object's name, the same way for a touch, the voice button's mode and the
// keyboard/scan focus: the host's own voice in the chosen language where it has one (it sounds
// like a person on tablets and phones), else the shipped recording "Say_<name>.mp3" (the
// chosen language's folder holds its own recordings).
#pragma once

#include <string>

class Speech {
  public:
    Speech() = delete;

    // Says the object's name; level picks the word where a language has two for one name.
    static void sayObject(int level, const std::string& objectName);
    // The recording played when the host has no voice.
    static std::string recordingFor(int level, const std::string& objectName);
};
