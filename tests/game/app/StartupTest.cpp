// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the launch handler's order, the database it seeds, and a second start.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/app/GameApp.h"
#include "game/app/SettingsKeys.h"
#include "game/menus/MainMenu.h"
#include "game/store/ProgressDatabase.h"
#include "tests/support/GameFixture.h"
#include "tests/support/HostRecorder.h"

namespace {

// Starts the game under different conditions and checks the database, log, settings and title
// screen it leaves. Row counts come from countRows(), which opens its own read-only connection and
// so sees what is in the file, apart from ProgressDatabase. It gives -1 if opening, preparing or
// stepping fails, which cannot be mistaken for an empty table's 0. Its condition is pasted into
// the SQL as it stands, so callers pass fixed text. A start adds 36 rows, and later starts append
// to them.
int countRows(const char* where = "1") {
    sqlite3* db = nullptr;
    int rows = -1;
    // Read-only without the create flag: a missing database makes the open fail and leaves rows at
    // -1, instead of creating an empty file that would change what the tests observe.
    if (sqlite3_open_v2(ProgressDatabase::path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        const std::string sql = std::string("select count(*) from DataFTO where ") + where;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            rows = sqlite3_column_int(st, 0);
        // The statement must go before the connection, since sqlite3_close refuses while one is
        // still open. Both calls accept null, and a failed open can still leave a handle to close,
        // so this path serves every outcome.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

class StartupTest : public qtest::GameFixture {};

TEST_F(StartupTest, ColdStartCreatesTheDatabaseAndShowsTheTitleScreen) {
    ASSERT_FALSE(std::filesystem::exists(writableDir() + "Data.db"));
    EXPECT_TRUE(startGame());

    EXPECT_TRUE(std::filesystem::is_regular_file(writableDir() + "Data.db"));
    EXPECT_EQ(countRows(), 36);
    EXPECT_EQ(countRows("Star<>0"), 0);
    ProgressDatabase db;
    db.open(ProgressDatabase::OpenFailure::Logged);
    EXPECT_EQ(db.readStarTotal(), 0);
    // front() is evaluated only when the expectation fails, that is when there is at least one
    // line, so an empty log is no problem here.
    EXPECT_TRUE(logLines().empty()) << logLines().front();

    engine::Director* director = engine::Director::getInstance();
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(director->isDisplayingStats());
    EXPECT_TRUE(director->isAnimating());
    ASSERT_NE(director->getRunningScene(), nullptr);
    ASSERT_EQ(director->getRunningScene()->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<MainMenu*>(director->getRunningScene()->getChildren()[0]), nullptr);
}

TEST_F(StartupTest, TheTitleScreenIsBuiltAfterTheDatabaseIsSeeded) {
    int rowsAtFirstRequest = -1;
    qtest::recordHostRequests([&](const std::string& method) {
        // The test below zero keeps the count from the first request only. The title screen makes
        // this request while it is built, so 36 means the rows were already there.
        if (method == "showInterStitial" && rowsAtFirstRequest < 0)
            rowsAtFirstRequest = countRows();
    });
    startGame();
    EXPECT_EQ(rowsAtFirstRequest, 36);
}

TEST_F(StartupTest, SecondStartAppendsRowsAndKeepsReadingTheFirstOnes) {
    ASSERT_TRUE(startGame());
    {
        ProgressDatabase db;
        db.open(ProgressDatabase::OpenFailure::Logged);
        // Gives level 3, sub-level 2 three stars. Its row is (3-1)*3+2 = 8, in the first block of
        // 36.
        db.updateStar(3, 3, 2);
    }
    // Leaves only the second start's messages, so the log must hold exactly one line: the failed
    // attempt to create a table that already exists.
    clearLog();
    ASSERT_TRUE(restartGame());

    EXPECT_EQ(logCount("create table failed,number1"), 1);
    EXPECT_EQ(logLines().size(), 1u);
    EXPECT_EQ(countRows(), 72);
    // The second block carries keys 37 to 72 with no stars, so the stars saved in row 8 were
    // neither copied nor moved.
    EXPECT_EQ(countRows("MainPK>=37 AND MainPK<=72 AND Star=0"), 36);
    ProgressDatabase db;
    db.open(ProgressDatabase::OpenFailure::Logged);
    EXPECT_EQ(db.readStar(3, 2), 3);  // row 8, although row 44 holds 0
    // Would also be 3 if every row were summed, as the appended ones hold 0; the single read above
    // shows which row is used.
    EXPECT_EQ(db.readStarTotal(), 3);
    EXPECT_NE(findFirst<MainMenu>(), nullptr);
}

TEST_F(StartupTest, RepeatedStartsKeepTheLayout) {
    startGame();
    for (int i = 0; i < 9; ++i) restartGame();
    // Ten starts, the first and nine restarts, of 36 rows each. Only the nine restarts find the
    // table already present.
    EXPECT_EQ(countRows(), 360);
    EXPECT_EQ(logCount("create table failed,number1"), 9);
    // Each block repeats the same order: row 44 is level 3, sub-level 2, as 44 % 36 = 8. Both
    // sides take the remainder because the last row of a block, level 12, sub-level 3, gives 36,
    // which must match a key remainder of 0.
    EXPECT_EQ(countRows("MainPK % 36 = ((LevelNo-1)*3+SubLevel) % 36"), 360);
}

TEST_F(StartupTest, AnyWindowSizeStartsTheSameWay) {
    const struct {
        int width, height;
    } sizes[] = {{1024, 768}, {480, 320}, {2048, 1536}, {768, 1024}, {1, 1}};
    for (const auto& s : sizes) {
        // Set before the restart, so that start-up itself runs with the new size, from ordinary
        // and portrait windows down to a single pixel.
        useWindowSize(s.width, s.height);
        ASSERT_TRUE(restartGame()) << s.width << "x" << s.height;
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        EXPECT_EQ(win.width, float(s.width));
        EXPECT_EQ(win.height, float(s.height));
        EXPECT_NE(findFirst<MainMenu>(), nullptr) << s.width << "x" << s.height;
    }
}

TEST_F(StartupTest, MissingAssetsAreLoggedAndTheGameStillStarts) {
    const std::string empty = writableDir() + "no-assets";
    std::filesystem::create_directory(empty);
    // The only search path is an existing but empty directory, so asset lookups find nothing. The
    // database lives in the writable directory, and its 36 rows are still expected.
    engine::FileUtils::shared().setSearchPaths({empty});
    ASSERT_TRUE(startGame());
    stepFrames(30);
    EXPECT_NE(findFirst<MainMenu>(), nullptr);
    EXPECT_FALSE(logLines().empty());
    EXPECT_EQ(countRows(), 36);
}

TEST_F(StartupTest, StartUpWritesNoSetting) {
    startGame();
    stepFrames(10);
    // Reads the store again from its file, so the checks below see what was saved and not just
    // what is in memory.
    engine::UserDefault::shared().reload();
    engine::UserDefault& store = engine::UserDefault::shared();
    EXPECT_FALSE(store.getBoolForKey(SettingsKey::SoundOn));
    EXPECT_FALSE(store.getBoolForKey(SettingsKey::LabelCheck));
    EXPECT_FALSE(store.getBoolForKey(SettingsKey::SpellingCheck));
    EXPECT_EQ(store.getIntegerForKey(SettingsKey::LevelNumberOfGame), 0);
    EXPECT_EQ(store.getIntegerForKey(SettingsKey::LevelTypeOfimage), 0);
    EXPECT_EQ(store.getIntegerForKey(SettingsKey::WrongObject), 0);
    EXPECT_EQ(store.getStringForKey(SettingsKey::LevelNAme), "");
}

}  // namespace
