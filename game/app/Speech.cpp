// The one path every spoken name takes.
#include "game/app/Speech.h"

#include "engine/audio/AudioEngine.h"
#include "engine/storage/FileUtils.h"
#include "game/app/Language.h"
#include "game/play/LevelContent.h"

namespace {

Speech::DeviceVoice& deviceVoice() {
    static Speech::DeviceVoice voice;
    return voice;
}

const char* themeOf(int level) {
    const LevelRow* row = LevelContent::row(level);
    return row ? row->theme : "";
}

}  // namespace

void Speech::setDeviceVoice(DeviceVoice voice) {
    deviceVoice() = std::move(voice);
}

bool Speech::hasDeviceVoice() {
    return bool(deviceVoice());
}

void Speech::sayObject(int level, const std::string& objectName) {
    const Language& language = Language::shared();
    if (deviceVoice()) {
        const std::string text =
            language.object(LevelContent::displayName(objectName), themeOf(level));
        const std::string& tag =
            language.isEnglish() ? std::string("en-US") : language.getTexts().getSpeechTag();
        if (deviceVoice()(text, tag))
            return;
    }
    engine::AudioEngine::shared().playEffect(recordingFor(level, objectName));
}

std::string Speech::recordingFor(int level, const std::string& objectName) {
    // A language with two words for one name ("Fruits: Orange") has a recording for each.
    const Language& language = Language::shared();
    if (!language.isEnglish()) {
        const std::string theme = themeOf(level);
        const auto& objects = language.getTexts().getObjects();
        if (objects.count(theme + ": " + LevelContent::displayName(objectName))) {
            const std::string own = "Say_" + theme + "_" + objectName + ".mp3";
            if (!engine::FileUtils::shared().fullPathForFilename(own).empty())
                return own;
        }
    }
    return LevelContent::spokenName(objectName);
}
