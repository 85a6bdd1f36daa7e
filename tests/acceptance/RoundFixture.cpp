// SPDX-License-Identifier: GPL-3.0-or-later
// One whole round of the real game, driven through touches only.
#include "tests/acceptance/RoundFixture.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "game/app/Globals.h"
#include "game/menus/LevelSelect.h"
#include "game/menus/MainMenu.h"
#include "game/play/PlayScreen.h"
#include "game/popup/RingAlert.h"
#include "tests/support/ReadOnlyQuery.h"

namespace qtest {

namespace {

// Grid points of a rectangle, nearest its middle first.
std::vector<engine::Vec2> gridOf(const engine::Rect& r) {
    // Points start 1 inside the left and bottom edges and go up by 3: a 7 by 4 rectangle gives x
    // offsets 1 and 4 and the single y offset 1. A side of 1 or less gives no points, and the spot
    // finders then report no spot.
    std::vector<engine::Vec2> points;
    const float cx = r.origin.x + r.size.width / 2, cy = r.origin.y + r.size.height / 2;
    for (float y = r.origin.y + 1; y < r.origin.y + r.size.height; y += 3) {
        for (float x = r.origin.x + 1; x < r.origin.x + r.size.width; x += 3)
            points.emplace_back(x, y);
    }
    // The callers take the first point that fits, so this order puts taps as near the middle as
    // they can be. Being stable, it keeps equally distant points in row order, and the same
    // rectangle yields the same spot on a replay.
    std::stable_sort(points.begin(), points.end(),
                     [cx, cy](const engine::Vec2& a, const engine::Vec2& b) {
                         return std::hypot(a.x - cx, a.y - cy) < std::hypot(b.x - cx, b.y - cy);
                     });
    return points;
}

bool inWindow(const engine::Vec2& p, const engine::Size& size) {
    return p.x >= 2 && p.y >= 2 && p.x <= size.width - 2 && p.y <= size.height - 2;
}

bool hits(const engine::Node* node, const engine::Vec2& p) {
    if (!node || !node->isVisible())
        return false;
    // The box is in the parent's space, so p has to be in that space too. An empty box counts as
    // not hit, even at its own origin.
    const engine::Rect box = node->getBoundingBox();
    return box.size.width > 0 && box.size.height > 0 && box.containsPoint(p);
}

using qtest::queryInt;

}  // namespace

void RoundFixture::SetUp() {
    GameFixture::SetUp();
    // Seeded after the base set-up, so whatever that may draw does not shift the numbers the round
    // gets.
    engine::Random::shared().seed(kRoundSeed);
    // Nothing here looks at pixels; frames still advance the same way.
    engine::Director::getInstance()->setDrawingEnabled(false);
}

bool RoundFixture::restartRound() {
    const bool started = restartGame();
    // Done even when the restart failed. A test that reads pixels has to turn drawing on again
    // after this call.
    engine::Director::getInstance()->setDrawingEnabled(false);
    return started;
}

void RoundFixture::TearDown() {
    GameFixture::TearDown();
    // These globals outlive the game. Without the reset, a round on level 6 would leave AlertIndex
    // at 6 for the next test in the same process.
    AlertIndex = 0;
    TAG_IS_TOUCH_ENABLED = 1;
}

MainMenu* RoundFixture::title() const {
    return runningScene() ? findFirst<MainMenu>() : nullptr;
}
LevelSelect* RoundFixture::levelSelect() const {
    return runningScene() ? findFirst<LevelSelect>() : nullptr;
}
PlayScreen* RoundFixture::playScreen() const {
    return runningScene() ? findFirst<PlayScreen>() : nullptr;
}
RingAlert* RoundFixture::popup() const {
    // The chooser and the results are both found here, so callers tell them apart by when they
    // ask. The cast turns a node of another type with this tag into null.
    return runningScene() ? dynamic_cast<RingAlert*>(findByTag(50)) : nullptr;
}

engine::Vec2 RoundFixture::spotOnItem(const engine::MenuItem* item) const {
    // A null item, or one whose parent is not a menu, gives (-1, -1), the same answer as an item
    // with no free point.
    const auto* menu = item ? dynamic_cast<const engine::Menu*>(item->getParent()) : nullptr;
    if (!menu)
        return engine::Vec2(-1, -1);
    std::vector<const engine::MenuItem*> earlier;
    for (engine::Node* child : menu->getChildren()) {
        // Stopping at the item leaves only the siblings before it, the ones that would take the
        // tap first. Hidden and disabled ones are passed over, as they do not block it.
        if (child == item)
            break;
        auto* other = dynamic_cast<engine::MenuItem*>(child);
        if (other && other->isVisible() && other->isEnabled())
            earlier.push_back(other);
    }
    for (const engine::Vec2& p : gridOf(item->rect())) {
        // Two spaces are in play: p stays in the menu's space for the overlap test below, while
        // the window check and the result use the converted point.
        const engine::Vec2 world = menu->convertToWorldSpace(p);
        if (!inWindow(world, windowSize()))
            continue;
        const bool covered =
            std::any_of(earlier.begin(), earlier.end(),
                        [&p](const engine::MenuItem* o) { return o->rect().containsPoint(p); });
        if (!covered)
            return world;
    }
    return engine::Vec2(-1, -1);
}

engine::Vec2 RoundFixture::spotOnObject(const PlayScreen* screen, int k) const {
    const engine::Sprite* object = screen->getSlot(k).object.get();
    if (!object)
        return engine::Vec2(-1, -1);
    const engine::Menu* hud = screen->getHudMenu();
    // The points are checked against the window and returned without conversion, so this relies on
    // the objects' parent space matching window coordinates.
    for (const engine::Vec2& p : gridOf(object->getBoundingBox())) {
        if (!inWindow(p, windowSize()))
            continue;
        bool alone = true;
        // Slots count from 1, and slot k skips itself. For k = 2, slot 1 is tested, slot 2 passes,
        // and the loop ends at the first other object under p.
        for (int j = 1; j <= PlayScreen::kSlotCount && alone; ++j)
            alone = j == k || !hits(screen->getSlot(j).object.get(), p);
        for (engine::Node* child : hud->getChildren()) {
            auto* item = dynamic_cast<engine::MenuItem*>(child);
            // Unlike spotOnItem, a disabled button still rules the point out here; one scaled to 0
            // does not.
            if (item && item->isVisible() && item->getScale() > 0 && item->rect().containsPoint(p))
                alone = false;
        }
        if (alone)
            return p;
    }
    return engine::Vec2(-1, -1);
}

engine::Vec2 RoundFixture::playSpot() const {
    const std::vector<engine::Sprite*> pictures = findByPicture("Play.png");
    for (engine::Sprite* sprite : pictures) {
        // The picture is a child of the button, so the item to tap is its parent. The first such
        // parent decides, even if it has no free spot.
        if (auto* item = dynamic_cast<engine::MenuItem*>(sprite->getParent()))
            return spotOnItem(item);
    }
    return engine::Vec2(-1, -1);
}

engine::Vec2 RoundFixture::levelSpot(int level) const {
    LevelSelect* screen = levelSelect();
    // A button scrolled out of the window also gives (-1, -1), since none of its points passes
    // inWindow.
    return screen ? spotOnItem(screen->getLevelButton(level)) : engine::Vec2(-1, -1);
}

engine::Vec2 RoundFixture::shadowsBoxSpot() const {
    RingAlert* alert = popup();
    return alert ? spotOnItem(alert->getShadowsBox(1)) : engine::Vec2(-1, -1);
}

engine::Vec2 RoundFixture::backSpot() const {
    for (engine::Sprite* sprite : findByPicture("Back12.png")) {
        if (auto* item = dynamic_cast<engine::MenuItem*>(sprite->getParent()))
            return spotOnItem(item);
    }
    return engine::Vec2(-1, -1);
}

void RoundFixture::tapAt(const std::string& what, const engine::Vec2& at) {
    // The spot is not checked: a (-1, -1) would be written down and tapped like any other, so
    // callers test it first.
    taps_.push_back({what, at});
    tap(at);
}

int RoundFixture::stepUntil(const std::function<bool()>& done, int limit) {
    for (int frames = 0; frames <= limit; ++frames) {
        // Tested before the step, so a condition that already holds returns 0 and leaves the game
        // where it was.
        if (done())
            return frames;
        stepFrames(1);
    }
    return -1;
}

std::string RoundFixture::badge(int level, int way) const {
    LevelSelect* screen = levelSelect();
    engine::MenuItemSprite* button = screen ? screen->getLevelButton(level) : nullptr;
    if (!button)
        return "";
    const float x = 62.0f + 40.0f * float(way);  // the badges stand at x 102, 142, 182
    for (engine::Node* child : button->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        // Comparing floats exactly works because these are small whole numbers, such as 142 for
        // way 2. The rfind from position 0 accepts the prefix only at the start of the name.
        if (sprite && sprite->getPositionX() == x && sprite->getPositionY() == 105 &&
            sprite->getFileName().rfind("Star_", 0) == 0)
            return sprite->getFileName();
    }
    return "";
}

std::string RoundFixture::scoreText() const {
    LevelSelect* screen = levelSelect();
    return screen && screen->getScoreLabel() ? screen->getScoreLabel()->getString() : "";
}

std::vector<RoundFixture::StarRow> RoundFixture::starRows(const std::string& dbPath, int level,
                                                          int way) {
    std::vector<StarRow> rows;
    sqlite3* db = nullptr;
    // Read-only mode neither creates a missing file nor changes the game's data; a file that
    // cannot be opened gives no rows.
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        const char* sql =
            "select MainPK, Star from DataFTO where LevelNo=?1 AND SubLevel=?2 order by MainPK";
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_int(stmt, 1, level);
            sqlite3_bind_int(stmt, 2, way);
            // An error ends the loop just as the last row does, so the caller gets the rows read
            // up to then.
            while (sqlite3_step(stmt) == SQLITE_ROW)
                rows.push_back({sqlite3_column_int(stmt, 0), sqlite3_column_int(stmt, 1)});
        }
        // Has to come before the close, which refuses while a statement is still open. After a
        // failed prepare the statement is null, and finalizing null does nothing.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return rows;
}

int RoundFixture::rowCount(const std::string& dbPath) {
    return queryInt(dbPath, "select count(*) from DataFTO");
}

int RoundFixture::starSum(const std::string& dbPath) {
    // SQLite's total gives 0.0 over no rows where sum would give NULL, so an empty table adds up
    // to zero.
    return queryInt(dbPath, "select total(Star) from DataFTO where MainPK>=1 AND MainPK<=36");
}

std::vector<std::string> RoundFixture::loadFailures() const {
    std::vector<std::string> failures;
    for (const std::string& line : logLines()) {
        // The tests are joined, so a line that matches several phrases is still listed once, in
        // log order.
        if (line.find("cannot load") != std::string::npos ||
            line.find("cannot open font") != std::string::npos ||
            line.find("not found") != std::string::npos ||
            line.find("left empty") != std::string::npos)
            failures.push_back(line);
    }
    return failures;
}

}  // namespace qtest
