// SPDX-License-Identifier: GPL-3.0-or-later
// What the robustness tests look at from outside the game: which screen runs, where a child
// would tap to move on, and the star table as read straight from "Data.db".
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

class LevelSelect;
class PlayScreen;
class RingAlert;

namespace qtest {

enum class ScreenKind { Unknown, Title, LevelSelect, Play };

struct ScreenInfo {
    ScreenKind kind = ScreenKind::Unknown;
    int level = 0;  // 1..12 on a play screen
    engine::Node* layer = nullptr;
    std::string problem;  // why the scene is not one of the screens
};

// One of the screens: a scene holding exactly one layer that is MainMenu, LevelSelect or
// LevelN whose own level number is N.
ScreenInfo classifyScene(engine::Scene* scene);

// The popup under the screen's popup tag, or null.
RingAlert* popupOf(engine::Node* layer);

// Where the title screen's play button is (its picture's centre); false when it has none.
bool playButtonPoint(engine::Node* title, engine::Vec2& out);

// A point of a menu item that no item before it in its menu covers (the menu serves the first
// item under a touch), in window coordinates; false when the item is covered everywhere.
bool reachablePoint(engine::Node* item, engine::Vec2& out);

// Centre of a node in window coordinates.
engine::Vec2 windowCentre(const engine::Node* node);

// The stars as the game reads them (the first row of each pair) and what is wrong with the
// table, read on a separate read-only connection.
struct StarTable {
    bool opened = false;
    std::string error;  // empty when the table reads and every row is well formed
    int rows = 0;
    std::map<std::pair<int, int>, int> stars;  // (level, way) -> first row's Star

    int star(int level, int way) const {  // -1 when the pair has no row
        const auto found = stars.find(std::make_pair(level, way));
        return found == stars.end() ? -1 : found->second;
    }
};
StarTable readStarTable(const std::string& path);

}  // namespace qtest
