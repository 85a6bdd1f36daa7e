// SPDX-License-Identifier: GPL-3.0-or-later
// The one path every spoken name takes.
#include "game/app/Speech.h"

#include "engine/audio/AudioEngine.h"
#include "engine/storage/FileUtils.h"
#include "game/app/HostBridge.h"
#include "game/app/Language.h"
#include "game/play/LevelContent.h"

namespace {

// A level without a row gives an empty theme, so callers need no null check of their own.
std::string themeOf(int level) {
    const LevelRow* row = LevelContent::row(level);
    return row ? row->theme : std::string();
}

}  // namespace

void Speech::sayObject(int level, const std::string& objectName) {
    // The text is looked up by the display name, but the recording below is chosen by the raw
    // object name.
    const std::string text =
        Language::shared().object(LevelContent::displayName(objectName), themeOf(level));
    if (!HostBridge::speak(text))
        engine::AudioEngine::shared().playEffect(recordingFor(level, objectName));
}

std::string Speech::recordingFor(int level, const std::string& objectName) {
    // A language with two words for one name ("Fruits: Orange") has a recording for each.
    const Language& language = Language::shared();
    // English skips the lookup and goes straight to the common recording name.
    if (!language.isEnglish()) {
        const std::string theme = themeOf(level);
        const auto& objects = language.getTexts().getObjects();
        // For theme "Fruits" and an object "Orange" shown under that same name, the key is
        // "Fruits: Orange" and the file "Say_Fruits_Orange.mp3".
        if (objects.count(theme + ": " + LevelContent::displayName(objectName))) {
            const std::string own = "Say_" + theme + "_" + objectName + ".mp3";
            // An empty path means the file was not found; the common recording is then used.
            if (!engine::FileUtils::shared().fullPathForFilename(own).empty())
                return own;
        }
    }
    return LevelContent::spokenName(objectName);
}
