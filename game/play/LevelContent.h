// The content of the twelve levels: theme, ten objects with their design positions, and the
// tool-bar picture names derived from the object names (with the few exceptions of the art).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/app/GameShape.h"

struct LevelObject {
    const char* name;  // display text and scene picture "<name>.png"
    float x;           // design position on the 1024 x 768 grid
    float y;
};

struct LevelRow {
    int number;
    const char* theme;
    LevelObject objects[10];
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

    // Row N for level N (1..12); null for any other number.
    static const LevelRow* row(int level);

    // "B_" name: shown on the tool bar in pictures mode.
    static std::string pictureBarName(int level, const std::string& objectName);
    // "I_" name: shown on the tool bar in shadows mode.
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
