// SPDX-License-Identifier: GPL-3.0-or-later
// Attacks from outside on the data folder and the inputs, on the whole game: a database with
// one damaged page, another program's lock during a round, a full data folder, symlinks and
// FIFOs in place of each of the game's files, an oversized picture in place of an asset, and
// touches at coordinates that are no number. A star earned is never lost, nothing outside the
// data folder is read or written, and the game never hangs or crashes.
//
// CI runs a small budget; QUENNET_SOAK=1 runs every page of the database and more rounds.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/app/Globals.h"
#include "game/app/SceneManager.h"
#include "game/app/SettingsKeys.h"
#include "game/menus/LevelSelect.h"
#include "game/menus/SlidingLayer.h"
#include "game/play/LevelContent.h"
#include "game/play/PlayScreen.h"
#include "game/popup/RingAlert.h"
#include "game/store/PendingStars.h"
#include "game/store/ProgressDatabase.h"
#include "tests/robustness/GameProbe.h"
#include "tests/support/DatabaseLock.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestPng.h"

namespace {

namespace fs = std::filesystem;
using Stars = std::map<std::pair<int, int>, int>;

bool soak() {
    const char* value = std::getenv("QUENNET_SOAK");
    return value && std::string(value) == "1";
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void exec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

// What a person with the sqlite3 shell still reads from a damaged file: one scan of the
// table up to its first error, the best star of each pair.
Stars scanStars(const std::string& path) {
    Stars best;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "select LevelNo,SubLevel,Star from DataFTO", -1, &st, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                const int stars = sqlite3_column_int(st, 2);
                if (stars >= 1 && stars <= 3) {
                    int& slot = best[{sqlite3_column_int(st, 0), sqlite3_column_int(st, 1)}];
                    slot = std::max(slot, stars);
                }
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return best;
}

class RobustnessAttack : public qtest::GameFixture {
  protected:
    void TearDown() override {
        lock_.release();
        AlertIndex = 0;
        GameFixture::TearDown();
        for (const std::string& dir : mounts_) umount2(dir.c_str(), MNT_DETACH);
    }

    // The end of a round as the play screen makes it: the count stored, the results popup
    // opened over the level (it stores the star); then its 8 s run out and level select is
    // built, or, quicker, only the first frames run.
    void finishRound(int level, int way, int wrongObjects, bool waitForClose = true) {
        engine::UserDefault::shared().setIntegerForKey(SettingsKey::LevelTypeOfimage, way);
        SceneManager::goLevel(level);
        stepFrames(2);
        const qtest::ScreenInfo play =
            qtest::classifyScene(engine::Director::getInstance()->getRunningScene());
        ASSERT_EQ(play.kind, qtest::ScreenKind::Play);
        engine::UserDefault::shared().setIntegerForKey(SettingsKey::WrongObject, wrongObjects);
        AlertIndex = 15;
        RingAlert* results = RingAlert::create();
        ASSERT_NE(results, nullptr);
        play.layer->addChild(results, 2147483647, 50);
        stepSeconds(waitForClose ? 8.5 : 0.2);
    }
    LevelSelect* levelSelect() {
        const qtest::ScreenInfo info =
            qtest::classifyScene(engine::Director::getInstance()->getRunningScene());
        return info.kind == qtest::ScreenKind::LevelSelect ? static_cast<LevelSelect*>(info.layer)
                                                           : nullptr;
    }
    static int starsFor(int wrongObjects) {
        return wrongObjects <= 2 ? 3 : wrongObjects <= 4 ? 2 : 1;
    }
    int stored(int level, int way) {
        return qtest::readStarTable(ProgressDatabase::path()).star(level, way);
    }

    qtest::DatabaseLock lock_;
    std::vector<std::string> mounts_;
};

// A damaged page ------------------------------------------------------------------

TEST_F(RobustnessAttack, OneDamagedPageLosesNoStarTheFileStillAnswers) {
    ASSERT_TRUE(startGame());
    // Twenty starts and a star for every second pair: rows over several pages.
    std::mt19937 rng(16);
    std::string sql = "begin;";
    for (int start = 0; start < 19; ++start)
        for (int level = 1; level <= 12; ++level)
            for (int way = 1; way <= 3; ++way)
                sql += "INSERT INTO DataFTO(LevelNo,SubLevel,Star) VALUES(" +
                       std::to_string(level) + "," + std::to_string(way) + ",0);";
    Stars earned;
    for (int level = 1; level <= 12; ++level)
        for (int way = 1; way <= 3; ++way)
            if (rng() % 2) {
                const int stars = 1 + int(rng() % 3);
                earned[{level, way}] = stars;
                sql += "UPDATE DataFTO SET Star=" + std::to_string(stars) +
                       " where LevelNo=" + std::to_string(level) +
                       " AND SubLevel=" + std::to_string(way) + ";";
            }
    exec(ProgressDatabase::path(), sql + "commit;");
    const std::string healthy = readFile(ProgressDatabase::path());
    const int pageSize = 4096;
    const int pages = int(healthy.size() / pageSize);
    ASSERT_GT(pages, 4);

    std::vector<int> chosen;
    for (int page = 2; page <= pages; ++page) chosen.push_back(page);
    if (!soak()) {
        std::shuffle(chosen.begin(), chosen.end(), rng);
        chosen.resize(3);
    }
    for (int page : chosen) {
        SCOPED_TRACE("page " + std::to_string(page) + " of " + std::to_string(pages));
        for (const auto& entry : fs::directory_iterator(writableDir()))
            if (entry.path().filename().string().rfind("Data.db", 0) == 0)
                fs::remove(entry.path());
        PendingStars::shared().reset();
        std::string damaged = healthy;
        std::fill(damaged.begin() + (page - 1) * pageSize, damaged.begin() + page * pageSize,
                  char(0x5a));
        std::ofstream(ProgressDatabase::path(), std::ios::binary) << damaged;
        const Stars readable = scanStars(ProgressDatabase::path());

        ASSERT_TRUE(restartGame());
        const qtest::StarTable after = qtest::readStarTable(ProgressDatabase::path());
        ASSERT_TRUE(after.opened) << after.error;
        EXPECT_TRUE(after.error.empty()) << after.error;
        for (int level = 1; level <= 12; ++level) {
            for (int way = 1; way <= 3; ++way) {
                const auto key = std::make_pair(level, way);
                const int now = std::max(after.star(level, way), 0);
                const int before = earned.count(key) ? earned.at(key) : 0;
                EXPECT_LE(now, before) << level << "," << way << ": a star out of nowhere";
                const int minimum = readable.count(key) ? readable.at(key) : 0;
                EXPECT_GE(now, minimum) << level << "," << way << ": a readable star was lost";
            }
        }
    }
}

// Another program's lock ----------------------------------------------------------

TEST_F(RobustnessAttack, AStarEarnedUnderALockIsStoredOnceTheLockGoes) {
    ASSERT_TRUE(startGame());
    std::mt19937 rng(7);
    Stars best;
    const int rounds = soak() ? 12 : 2;
    for (int round = 0; round < rounds; ++round) {
        const int level = 1 + int(rng() % 12), way = 1 + int(rng() % 3);
        const int wrong = int(rng() % 8);
        SCOPED_TRACE("round " + std::to_string(round) + ": level " + std::to_string(level) +
                     " way " + std::to_string(way) + " wrong " + std::to_string(wrong));
        int& want = best[{level, way}];
        want = std::max(want, starsFor(wrong));
        ASSERT_TRUE(lock_.hold());
        finishRound(level, way, wrong);
        LevelSelect* select = levelSelect();
        ASSERT_NE(select, nullptr);
        // Under the lock the stored stars cannot be read: level select shows at least the one
        // just earned (an earlier, higher one shows again once the lock goes).
        EXPECT_GE(select->getStar(level, *GameShape::wayFromStored(way)), starsFor(wrong))
            << "level select shows the earned star";
        lock_.release();
        SceneManager::goLevelSelect();  // the next use of the database
        stepFrames(2);
        EXPECT_EQ(stored(level, way), want);
    }
    EXPECT_TRUE(PendingStars::shared().isEmpty());
}

// A full data folder ----------------------------------------------------------------

TEST_F(RobustnessAttack, AStarEarnedOnAFullDiskIsStoredWhenSpaceReturns) {
    const std::string dir = writableDir() + "small/";
    fs::create_directories(dir);
    if (mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "needs a tmpfs mount (run as root)";
    mounts_.push_back(dir);
    engine::FileUtils::shared().setWritablePath(dir);
    engine::UserDefault::shared().reload();
    ASSERT_TRUE(startGame());
    finishRound(1, 1, 0);  // settings written while there is room
    {
        std::ofstream filler(dir + "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler << block && filler.flush()) {
        }
    }
    finishRound(6, 2, 3);
    LevelSelect* select = levelSelect();
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->getStar(6, WayOfPlaying::Shadows), 2);
    EXPECT_EQ(stored(6, 2), 0) << "the disk is full: the star waits";

    fs::remove(dir + "filler");
    SceneManager::goLevelSelect();
    stepFrames(2);
    EXPECT_EQ(stored(6, 2), 2);
    EXPECT_EQ(stored(1, 1), 3);
}

// Symlinks and FIFOs in place of the game's files ------------------------------------

TEST_F(RobustnessAttack, SymlinksAndFifosInPlaceOfEachFileWriteNothingOutside) {
    const std::vector<std::string> files = {
        "Data.db", "Data.db-journal", engine::UserDefault::kFileName, PendingStars::kFileName};
    enum Kind { DanglingLink, LinkToFileOutside, LinkToDevZero, Fifo };
    const char* const kindNames[] = {"dangling link", "link to a file outside", "link to /dev/zero",
                                     "FIFO"};
    const std::string outside = fs::path(writableDir()).parent_path().string() + "-outside/";
    // CI takes the pairs that once did harm (each file's unit tests take every pair); the soak
    // takes them all.
    const std::map<std::string, std::vector<Kind>> inCi = {
        {"Data.db", {DanglingLink, Fifo}},
        {"Data.db-journal", {DanglingLink, LinkToFileOutside}},
        {engine::UserDefault::kFileName, {LinkToDevZero, LinkToFileOutside}},
        {PendingStars::kFileName, {LinkToFileOutside}}};
    int run = 0;
    for (const std::string& file : files) {
        for (Kind kind : {DanglingLink, LinkToFileOutside, LinkToDevZero, Fifo}) {
            const std::vector<Kind>& ci = inCi.at(file);
            if (!soak() && std::find(ci.begin(), ci.end(), kind) == ci.end())
                continue;
            SCOPED_TRACE(file + " as a " + kindNames[kind]);
            // A data folder of its own for each case.
            const std::string dir = writableDir() + "case" + std::to_string(++run) + "/";
            fs::create_directories(dir);
            fs::remove_all(outside);
            fs::create_directories(outside);
            std::ofstream(outside + "victim") << "someone else's file\n";
            engine::FileUtils::shared().setWritablePath(dir);
            PendingStars::shared().reset();
            if (file != "Data.db") {
                ProgressDatabase seeded;  // the file beside a real database
                seeded.open(ProgressDatabase::OpenFailure::Silent);
                seeded.createAndSeed();
            }
            const std::string planted = dir + file;
            switch (kind) {
                case DanglingLink:
                    fs::create_symlink(outside + "created", planted);
                    break;
                case LinkToFileOutside:
                    fs::create_symlink(outside + "victim", planted);
                    break;
                case LinkToDevZero:
                    fs::create_symlink("/dev/zero", planted);
                    break;
                case Fifo:
                    ASSERT_EQ(mkfifo(planted.c_str(), 0644), 0);
                    break;
            }
            engine::UserDefault::shared().reload();
            ASSERT_TRUE(restartGame());  // returns: nothing waits on a FIFO
            finishRound(3, 3, 1, false);
            SceneManager::goLevelSelect();
            stepFrames(2);
            EXPECT_EQ(stored(3, 3), 3);
            EXPECT_EQ(readFile(outside + "victim"), "someone else's file\n");
            EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1)
                << "a file was made outside the data folder";
            struct stat info;
            for (const std::string& ours :
                 {std::string("Data.db"), std::string(engine::UserDefault::kFileName)}) {
                if (::lstat((dir + ours).c_str(), &info) == 0) {
                    EXPECT_TRUE(S_ISREG(info.st_mode)) << ours << " is not a file of its own";
                }
            }
        }
    }
    fs::remove_all(outside);
}

// An oversized picture ---------------------------------------------------------------

TEST_F(RobustnessAttack, AnOversizedPictureIsLeftOutAndTheRoundPlays) {
    // Shadows every real asset of that name: the first folder on the search path.
    const std::string shadow = writableDir() + "shadow/";
    fs::create_directories(shadow);
    engine::FileUtils::shared().addSearchPath(shadow, true);
    const std::string name = std::string(LevelContent::row(4)->objects[0].name) + ".png";
    const uint32_t side = soak() ? 30000 : 6000;
    std::ofstream(shadow + name, std::ios::binary) << qtest::blackPng(side, side);

    ASSERT_TRUE(startGame());
    clearLog();
    finishRound(4, 1, 0);
    int lines = 0;
    for (const std::string& line : logLines())
        lines +=
            line.find("\"" + name + "\" is " + std::to_string(side) + " x") != std::string::npos;
    EXPECT_EQ(lines, 1) << "one line for the refused picture";
    EXPECT_NE(levelSelect(), nullptr);
    EXPECT_EQ(stored(4, 1), 3);
}

// Touches that are no number ---------------------------------------------------------

TEST_F(RobustnessAttack, NonFiniteTouchesOnEveryScreenChangeNothing) {
    ASSERT_TRUE(startGame());
    SceneManager::goLevelSelect();
    stepSeconds(2);
    LevelSelect* select = levelSelect();
    ASSERT_NE(select, nullptr);
    const float bad[] = {std::nanf(""), INFINITY, -INFINITY};
    engine::View& view = engine::View::shared();
    const float h = windowSize().height;
    for (float b : bad) {
        for (int axis = 0; axis < 2; ++axis) {
            // A drag along the first row with one move that is no number, ended by another;
            // then a begin and a cancel that are no number.
            const int id[] = {1};
            const float startX[] = {300}, startY[] = {h - 420};
            const float nextX[] = {360}, nextY[] = {h - 420};
            const float x[] = {axis == 0 ? b : 380};
            const float y[] = {axis == 1 ? b : h - 420};
            view.handleTouchesBegin(1, id, startX, startY);
            stepFrames(1);
            view.handleTouchesMove(1, id, nextX, nextY);
            stepFrames(1);
            view.handleTouchesMove(1, id, x, y);
            stepFrames(1);
            view.handleTouchesEnd(1, id, x, y);
            view.handleTouchesBegin(1, id, x, y);
            view.handleTouchesCancel(1, id, x, y);
            stepSeconds(0.5);
            for (int row = 1; row <= 2; ++row) {
                const engine::Vec2 at = select->getRow(row)->getPosition();
                ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << "row " << row;
                EXPECT_LT(std::fabs(at.x), 2 * windowSize().width) << "row " << row;
            }
        }
    }
    stepSeconds(1);
    EXPECT_EQ(view.getActiveTouchCount(), 0);
    EXPECT_EQ(TAG_IS_TOUCH_ENABLED, 1);
    // The level buttons still answer.
    engine::Vec2 button;
    ASSERT_TRUE(qtest::reachablePoint(select->getLevelButton(2), button));
    tap(button.x, button.y);
    ASSERT_NE(qtest::popupOf(select), nullptr) << "a level button no longer opens the chooser";
}

}  // namespace
