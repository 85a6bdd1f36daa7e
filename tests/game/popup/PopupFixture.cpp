// SPDX-License-Identifier: GPL-3.0-or-later
// Popup harness: host layer, opener-style popup placement and a test-owned database handle.
#include "tests/game/popup/PopupFixture.h"

#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>

#include "engine/director/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/app/Globals.h"
#include "game/app/SettingsKeys.h"
#include "game/store/ProgressDatabase.h"
#include "tests/support/HostRecorder.h"

namespace fs = std::filesystem;

namespace qtest {

// The probe is returned autoreleased, so it lasts only if something retains it; showHost() does so
// through probe_ and the scene graph.
TouchProbe* TouchProbe::create() {
    auto* probe = new TouchProbe();
    probe->init();
    probe->setTouchMode(engine::TouchMode::OneByOne);
    probe->setTouchPriority(2);
    probe->setSwallowsTouches(true);
    probe->setTouchEnabled(true);
    probe->autorelease();
    return probe;
}

// Returning true claims the touch. Only beginnings are counted, so one press with moves and a
// release adds one.
bool TouchProbe::touchBegan(engine::Touch*, engine::Event*) {
    ++began_;
    return true;
}

void PopupFixture::SetUp() {
    EngineFixture::SetUp();
    AlertIndex = 0;
    // The callback takes its own share of the counter instead of `this`, so it can't be left with
    // a dangling pointer while the recorder holds it.
    auto count = interstitials_;
    qtest::recordHostRequests([count](const std::string& method) {
        if (method == "showInterStitial")
            ++*count;
    });
}

void PopupFixture::TearDown() {
    // The fixture's references go first, so that they don't keep nodes alive past the engine's own
    // teardown. The recorder is cleared after that, so requests made during teardown still reach
    // the callback.
    host_.reset();
    probe_.reset();
    EngineFixture::TearDown();
    qtest::recordHostRequests(nullptr);
    AlertIndex = 0;
}

void PopupFixture::showHost() {
    engine::Scene* scene = engine::Scene::create();
    host_ = engine::Layer::create();
    probe_ = TouchProbe::create();
    scene->addChild(host_.get());
    host_->addChild(probe_.get());
    engine::Director* director = engine::Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    stepFrames(1);
}

RingAlert* PopupFixture::openPopup(int alertIndex) {
    // A host whose scene has been replaced is still held but no longer running, so a new one is
    // built.
    if (!host_ || !host_->isRunning())
        showHost();
    AlertIndex = alertIndex;
    // An earlier popup goes first, so two openings in a row, as with two showResults() calls,
    // leave just one node under the tag.
    host_->removeChildByTag(kPopupTag, true);
    RingAlert* popup = RingAlert::create();
    if (popup)
        host_->addChild(popup, INT_MAX, kPopupTag);
    return popup;
}

RingAlert* PopupFixture::openResults(int wrongObjects, int level, int way) {
    engine::UserDefault& settings = engine::UserDefault::shared();
    settings.setIntegerForKey(SettingsKey::WrongObject, wrongObjects);
    settings.setIntegerForKey(SettingsKey::LevelNumberOfGame, level);
    settings.setIntegerForKey(SettingsKey::LevelTypeOfimage, way);
    return openPopup(15);
}

RingAlert* PopupFixture::showResults(int wrongObjects, int level, int way) {
    RingAlert* popup = openResults(wrongObjects, level, way);
    if (popup)
        stepFrames(1);
    return popup;
}

RingAlert* PopupFixture::popupOnHost() const {
    return host_ ? dynamic_cast<RingAlert*>(host_->getChildByTag(kPopupTag)) : nullptr;
}

// Opening creates the file when it is absent, which createDatabase() relies on. A failed ASSERT
// leaves only this function; the calling test goes on.
void PopupFixture::execSql(const std::string& sql) const {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(ProgressDatabase::path().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (error ? error : "");
    sqlite3_free(error);
    EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
}

// Each start adds 12 x 3 = 36 rows, so starts = 2 gives 72 rows with two copies of every pair, and
// 0 leaves an empty table. A second call on the same file fails, as the table exists.
void PopupFixture::createDatabase(int starts) {
    std::string sql =
        "create table DataFTO(MainPK integer primary key autoincrement,LevelNo integer,"
        "SubLevel number,Star number);";
    for (int s = 0; s < starts; ++s) {
        for (int level = 1; level <= 12; ++level) {
            for (int way = 1; way <= 3; ++way) {
                sql += "INSERT INTO DataFTO(LevelNo,SubLevel,Star) VALUES(" +
                       std::to_string(level) + "," + std::to_string(way) + ",0);";
            }
        }
    }
    execSql(sql);
}

void PopupFixture::setStar(int level, int way, int stars) {
    execSql("UPDATE DataFTO SET Star=" + std::to_string(stars) +
            " where LevelNo=" + std::to_string(level) + " AND SubLevel=" + std::to_string(way));
}

// Opened read-only so that looking never creates the file. A failed open, a lock or a missing pair
// all give an empty list.
std::vector<int> PopupFixture::allCopies(int level, int way) const {
    std::vector<int> values;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(ProgressDatabase::path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it must still be closed.
        sqlite3_close(db);
        return values;
    }
    const std::string sql = "select Star from DataFTO where LevelNo=" + std::to_string(level) +
                            " AND SubLevel=" + std::to_string(way) + " order by MainPK";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        // A locked database yields no SQLITE_ROW, so the list stays empty and storedStar() returns
        // -1, which differs from a stored 0.
        while (sqlite3_step(statement) == SQLITE_ROW)
            values.push_back(sqlite3_column_int(statement, 0));
    }
    // Finalized before closing, because sqlite3_close refuses while a statement is open. A null
    // statement is a no-op.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return values;
}

int PopupFixture::storedStar(int level, int way) const {
    const std::vector<int> values = allCopies(level, way);
    return values.empty() ? -1 : values.front();
}

int PopupFixture::openDatabaseFiles() {
    int count = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", error)) {
        // readlink adds no terminator, so the text is built from the returned length.
        char target[PATH_MAX] = {};
        const ssize_t n = readlink(entry.path().c_str(), target, sizeof target - 1);
        if (n > 0 && std::string(target, size_t(n)).find("Data.db") != std::string::npos)
            ++count;
    }
    return count;
}

void PopupFixture::hideAssets(const std::vector<std::string>& names) {
    const fs::path dir = fs::path(writableDir()) / "assets-subset";
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(QUENNET_SOURCE_ASSETS)) {
        const std::string name = entry.path().filename().string();
        bool hidden = false;
        // Names are compared whole and at the top level only; a subfolder is linked as one entry.
        for (const std::string& h : names) hidden = hidden || h == name;
        if (!hidden)
            fs::create_symlink(entry.path(), dir / name);
    }
    // The list is replaced, not extended, or the hidden files would still be found in the real
    // folder.
    engine::FileUtils::shared().setSearchPaths({dir.string()});
}

engine::Vec2 PopupFixture::reachablePoint(engine::Node* item) {
    engine::Node* menu = item->getParent();
    const engine::Rect box = item->getBoundingBox();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    auto covered = [&](const engine::Vec2& p) {
        for (engine::Node* other : menu->getChildren()) {
            // Reaching the item ends the scan, so siblings after it never count as covering.
            if (other == item)
                return false;
            if (other->isVisible() && other->getBoundingBox().containsPoint(p))
                return true;
        }
        return false;
    };
    const engine::Vec2 centre(box.getMidX(), box.getMidY());
    if (!covered(centre))
        return centre;
    // When the centre is covered, points 2 apart are tried from 1 inside the edge: a box from x =
    // 100 to 110 gives 101, 103, 105, 107 and 109.
    for (float y = box.getMinY() + 1; y < box.getMaxY(); y += 2) {
        for (float x = box.getMinX() + 1; x < box.getMaxX(); x += 2) {
            const engine::Vec2 p(x, y);
            if (x >= 0 && y >= 0 && x < win.width && y < win.height && !covered(p))
                return p;
        }
    }
    return engine::Vec2(-1, -1);
}

}  // namespace qtest
