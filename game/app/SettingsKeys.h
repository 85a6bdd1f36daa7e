// SPDX-License-Identifier: GPL-3.0-or-later
// Every key the game keeps in the engine's key-value store, spelled as stored.
// Defaults are the store's own: false, 0, "".
#pragma once

namespace SettingsKey {
constexpr const char* SoundOn = "SoundOn";                      // bool: music on
constexpr const char* LevelNumberOfGame = "LevelNumberOfGame";  // int: level being played
constexpr const char* LevelTypeOfimage = "LevelTypeOfimage";    // int: way of playing 1..3
constexpr const char* LevelNAme = "LevelNAme";                  // string: theme name
constexpr const char* WrongObject = "WrongObject";              // int: last round's count
constexpr const char* LabelCheck = "LabelCheck";                // bool: name bubble on
constexpr const char* SpellingCheck = "SpellingCheck";          // bool: voice setting
}  // namespace SettingsKey
