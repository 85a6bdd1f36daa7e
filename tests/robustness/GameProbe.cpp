// SPDX-License-Identifier: GPL-3.0-or-later
// Screen recognition, tap targets and the star table for the robustness tests.
#include "tests/robustness/GameProbe.h"

#include <sqlite3.h>

#include <cstdio>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/menus/LevelSelect.h"
#include "game/menus/MainMenu.h"
#include "game/play/Levels.h"
#include "game/popup/RingAlert.h"

namespace qtest {

namespace {

// The dynamic type of a play screen must agree with the level it says it is.
bool isLevelClass(engine::Node* node, int level) {
    switch (level) {
        case 1:
            return dynamic_cast<Level1*>(node) != nullptr;
        case 2:
            return dynamic_cast<Level2*>(node) != nullptr;
        case 3:
            return dynamic_cast<Level3*>(node) != nullptr;
        case 4:
            return dynamic_cast<Level4*>(node) != nullptr;
        case 5:
            return dynamic_cast<Level5*>(node) != nullptr;
        case 6:
            return dynamic_cast<Level6*>(node) != nullptr;
        case 7:
            return dynamic_cast<Level7*>(node) != nullptr;
        case 8:
            return dynamic_cast<Level8*>(node) != nullptr;
        case 9:
            return dynamic_cast<Level9*>(node) != nullptr;
        case 10:
            return dynamic_cast<Level10*>(node) != nullptr;
        case 11:
            return dynamic_cast<Level11*>(node) != nullptr;
        case 12:
            return dynamic_cast<Level12*>(node) != nullptr;
        // A number outside 1..12 matches no class, so a screen that reports level 0 or 13 is never
        // accepted.
        default:
            return false;
    }
}

}  // namespace

// The kind stays Unknown until a layer has passed its checks; on each failing path `problem` holds
// the reason. The layer is stored before its type is tested, so a non-null `layer` does not mean
// the screen was recognised.
ScreenInfo classifyScene(engine::Scene* scene) {
    ScreenInfo info;
    if (!scene) {
        info.problem = "no running scene";
        return info;
    }
    // This also guards the index below, since an empty scene has no child 0.
    if (scene->getChildrenCount() != 1) {
        info.problem = "the scene holds " + std::to_string(scene->getChildrenCount()) + " nodes";
        return info;
    }
    engine::Node* layer = scene->getChildren()[0];
    info.layer = layer;
    if (dynamic_cast<MainMenu*>(layer)) {
        info.kind = ScreenKind::Title;
    } else if (dynamic_cast<LevelSelect*>(layer)) {
        info.kind = ScreenKind::LevelSelect;
    } else if (auto* play = dynamic_cast<PlayScreen*>(layer)) {
        const int level = play->getLevelNumber();
        // The reported number and the class must agree: a Level3 object that says 4 ends as
        // Unknown with "a play screen of level 4", and `level` stays 0.
        if (level < 1 || level > 12 || !isLevelClass(layer, level)) {
            info.problem = "a play screen of level " + std::to_string(level);
            return info;
        }
        info.kind = ScreenKind::Play;
        info.level = level;
    } else {
        info.problem = "the scene's layer is none of the screens";
    }
    return info;
}

RingAlert* popupOf(engine::Node* layer) {
    if (!layer)
        return nullptr;
    // The same tag is looked up on whatever layer is passed, play screens included. The cast turns
    // a child of another type into null.
    return dynamic_cast<RingAlert*>(layer->getChildByTag(LevelSelect::kPopupTag));
}

engine::Vec2 windowCentre(const engine::Node* node) {
    const engine::Size s = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(s.width * 0.5f, s.height * 0.5f));
}

// Works in the menu's coordinates, where the bounding boxes of siblings can be compared, and
// converts only the chosen point to the window. `out` is written only on success.
bool reachablePoint(engine::Node* item, engine::Vec2& out) {
    engine::Node* menu = item ? item->getParent() : nullptr;
    if (!menu || !item->isVisible())
        return false;
    // Walks the siblings in stored order and stops at the item itself, so items after it never
    // count as covering it. Hidden siblings are ignored.
    auto covered = [&](const engine::Vec2& p) {
        for (engine::Node* other : menu->getChildren()) {
            if (other == item)
                return false;
            if (other->isVisible() && other->getBoundingBox().containsPoint(p))
                return true;
        }
        return false;
    };
    const engine::Rect box = item->getBoundingBox();
    // Starts at the centre, so an uncovered item is tapped in its middle, then tries the quarter
    // towards the maximum x and y.
    for (float y = box.getMidY(); y < box.getMaxY(); y += 1) {
        for (float x = box.getMidX(); x < box.getMaxX(); x += 1) {
            if (!covered(engine::Vec2(x, y))) {
                out = menu->convertToWorldSpace(engine::Vec2(x, y));
                return true;
            }
        }
    }
    // Falls back to the whole box in steps of one unit, half a unit in from the edge: a box from
    // 10 to 13 is sampled at 10.5, 11.5 and 12.5.
    for (float y = box.getMinY() + 0.5f; y < box.getMaxY(); y += 1) {
        for (float x = box.getMinX() + 0.5f; x < box.getMaxX(); x += 1) {
            if (!covered(engine::Vec2(x, y))) {
                out = menu->convertToWorldSpace(engine::Vec2(x, y));
                return true;
            }
        }
    }
    return false;
}

// Depth-first search with its own stack. The last child is popped first, so of several matching
// sprites the one in the last branch wins. `title` must not be null, because its children are read
// without a check.
bool playButtonPoint(engine::Node* title, engine::Vec2& out) {
    bool found = false;
    std::vector<engine::Node*> stack{title};
    while (!stack.empty() && !found) {
        engine::Node* node = stack.back();
        stack.pop_back();
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        if (sprite && sprite->getFileName() == "Play.png") {
            out = windowCentre(sprite);
            found = true;
        }
        for (engine::Node* child : node->getChildren()) stack.push_back(child);
    }
    return found;
}

StarTable readStarTable(const std::string& path) {
    StarTable table;
    sqlite3* db = nullptr;
    // Read-only without the create flag, so probing a missing database fails instead of leaving an
    // empty file behind. SQLite usually hands back a handle even on failure, which supplies the
    // message and still has to be closed.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        table.error = std::string("open: ") + (db ? sqlite3_errmsg(db) : "no memory");
        sqlite3_close(db);
        return table;
    }
    table.opened = true;
    sqlite3_stmt* statement = nullptr;
    const char* sql = "SELECT LevelNo, SubLevel, Star FROM DataFTO ORDER BY MainPK";
    // SQLite reads the file lazily, so damaged content may show up only here, after `opened` is
    // already true.
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        table.error = std::string("prepare: ") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return table;
    }
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        ++table.rows;
        const int level = sqlite3_column_int(statement, 0);
        const int way = sqlite3_column_int(statement, 1);
        // The type is taken before the value is read as an integer, because sqlite3_column_int
        // would quietly turn the text "2" into 2 and a NULL into 0.
        const bool integer = sqlite3_column_type(statement, 2) == SQLITE_INTEGER;
        const int star = sqlite3_column_int(statement, 2);
        // Only the first malformed row is described, for example "row 5: level 3 way 2 star 4";
        // later rows are still counted and stored.
        if (table.error.empty() &&
            (level < 1 || level > 12 || way < 1 || way > 3 || !integer || star < 0 || star > 3)) {
            char text[96];
            std::snprintf(text, sizeof text, "row %d: level %d way %d star %s%d", table.rows, level,
                          way, integer ? "" : "(not an integer) ", star);
            table.error = text;
        }
        table.stars.emplace(std::make_pair(level, way), star);  // keeps the first row
    }
    // The loop also ends on a read error, which would otherwise look like a short table. An
    // earlier row error keeps precedence.
    if (rc != SQLITE_DONE && table.error.empty())
        table.error = std::string("step: ") + sqlite3_errmsg(db);
    // The statement goes first, since sqlite3_close refuses to close a connection that still has
    // one open.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return table;
}

}  // namespace qtest
