// SPDX-License-Identifier: GPL-3.0-or-later
// The content of the levels: theme, ten objects with their design positions, their tool-bar
// picture names and the word shown for each. One table, assets/levels.tsv, built into the
// game and read by the asset tools too; this class parses it once and answers from it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/app/GameShape.h"

struct LevelObject {
    std::string name;  // lookup key, scene picture "<name>.png" and spoken "Say_<name>.mp3"
    float x = 0;       // design position on the 1024 x 768 grid
    float y = 0;
    std::string pictureBar;  // "B_" name: the tool bar in pictures mode
    std::string shadowBar;   // "I_" name: the tool bar in shadows mode
    std::string shownAs;     // the word a child sees and hears
};

struct LevelRow {
    int number = 0;
    std::string theme;
    std::vector<LevelObject> objects;  // kObjectCount, in table order
};

// Every file a play screen can ask for, by kind, each name once.
struct PlayAssetNames {
    std::vector<std::string> pictures;
    std::vector<std::string> fonts;
    std::vector<std::string> sounds;
};

class LevelContent {
  public:
    LevelContent() = delete;

    static constexpr int kLevelCount = GameShape::kLevelCount;
    static constexpr int kObjectCount = 10;

    // Reads a table in the form of assets/levels.tsv: kLevelCount levels in order, kObjectCount
    // objects each. On a fault, `error` names the line and what is wrong and `rows` is empty.
    static bool parse(const std::string& text, std::vector<LevelRow>& rows, std::string& error);
    // The built-in table's text (assets/levels.tsv at build time).
    static const char* tableText();

    // Row N for level N (1..kLevelCount); null for any other number.
    static const LevelRow* row(int level);
    // The level's theme (its display name); "" for a number with no row.
    static std::string theme(int level);

    // "B_" name: shown on the tool bar in pictures mode ("" for an object not in the level).
    static std::string pictureBarName(int level, const std::string& objectName);
    // "I_" name: shown on the tool bar in shadows mode ("" for an object not in the level).
    static std::string shadowBarName(int level, const std::string& objectName);
    // The bar name for a way of playing: pictures "B_", shadows "I_", reading (or no way) the
    // name itself.
    static std::string barName(int level, const std::string& objectName,
                               std::optional<WayOfPlaying> way);

    // The word shown to (and spoken for) the child: the object name, except where the content
    // table's name, kept as a file name and lookup key, is misspelt.
    static std::string displayName(const std::string& objectName);
    // The sound file that speaks the object's name, under its table name.
    static std::string spokenName(const std::string& objectName);

    static PlayAssetNames assetNames();
};
