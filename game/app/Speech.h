// Saying an object's name, the same way for a touch, the voice button's mode and the
// keyboard/scan focus: the device's own voice in the chosen language where the host has one
// (it sounds like a person on tablets and phones), else the shipped recording
// "Say_<name>.mp3" (the chosen language's own folder holds its recordings).
#pragma once

#include <functional>
#include <string>

class Speech {
  public:
    Speech() = delete;

    // The host's voice: speaks text in language (a BCP 47 tag, "es-ES") and returns true, or
    // returns false at once when it has no voice for it. None by default.
    using DeviceVoice = std::function<bool(const std::string& text, const std::string& language)>;
    static void setDeviceVoice(DeviceVoice voice);
    static bool hasDeviceVoice();

    // Says the object's name; level picks the word where a language has two for one name.
    static void sayObject(int level, const std::string& objectName);
    // The recording played without a device voice.
    static std::string recordingFor(int level, const std::string& objectName);
};
