// SPDX-License-Identifier: GPL-3.0-or-later
// What another program can do to the star table at the worst moment: take the lock between
// the start-up check's statements, lower a star behind the game's back, or reach the data
// folder through a link. None of it may set a healthy file aside or lose a star.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/FileUtils.h"
#include "game/store/PendingStars.h"
#include "game/store/ProgressDatabase.h"
#include "tests/support/DatabaseLock.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

class StoreRaceTest : public qtest::EngineFixture {
  protected:
    void TearDown() override {
        ProgressDatabase::setCheckHookForTesting(nullptr);
        PendingStars::shared().reset();
        EngineFixture::TearDown();
    }
    static void seed() {
        ProgressDatabase db;
        db.open(ProgressDatabase::OpenFailure::Logged);
        db.createAndSeed();
    }
    static int storedStar(int level, int way) {
        ProgressDatabase db;
        db.open(ProgressDatabase::OpenFailure::Silent);
        return db.readStar(level, way);
    }
    // Another program's statement on the file (a tool, an older build).
    static void outside(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(ProgressDatabase::path().c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << sql << ": " << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }
    int setAsideCount() const {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(writableDir()))
            n += entry.path().filename().string().find(".damaged-") != std::string::npos;
        return n;
    }
};

// A debugger stopping the check between its statements while another program takes the lock:
// every later statement answers BUSY, which says nothing about the table.
TEST_F(StoreRaceTest, ALockTakenBetweenTheChecksStatementsSetsNothingAside) {
    seed();
    {
        ProgressDatabase db;
        db.open(ProgressDatabase::OpenFailure::Silent);
        ASSERT_EQ(db.updateStar(3, 5, 2), SQLITE_OK);
    }
    qtest::DatabaseLock lock;
    bool took = false;
    ProgressDatabase::setCheckHookForTesting([&] { took = lock.hold(); });
    EXPECT_FALSE(ProgressDatabase::setAsideIfDamaged());
    ProgressDatabase::setCheckHookForTesting(nullptr);
    ASSERT_TRUE(took) << "the lock was taken between the statements";
    lock.release();

    EXPECT_EQ(setAsideCount(), 0);
    EXPECT_FALSE(logContains("damaged"));
    EXPECT_TRUE(logContains("Data.db is busy"));
    EXPECT_EQ(storedStar(5, 2), 3);
    // The next start, without the lock, judges it healthy.
    EXPECT_FALSE(ProgressDatabase::setAsideIfDamaged());
    EXPECT_EQ(setAsideCount(), 0);
}

// A real schema mismatch read without a lock is still set aside.
TEST_F(StoreRaceTest, AWrongTableReadWithoutALockIsStillSetAside) {
    outside("create table DataFTO(MainPK integer primary key, LevelNo integer)");
    EXPECT_TRUE(ProgressDatabase::setAsideIfDamaged());
    EXPECT_EQ(setAsideCount(), 1);
}

// Another program holding the file for the whole check (its 100 ms waits included).
TEST_F(StoreRaceTest, ALockHeldThroughTheWholeCheckIsNotDamage) {
    seed();
    qtest::DatabaseLock lock;
    ASSERT_TRUE(lock.hold());
    // A lock held past the whole wait: the check answers "not now", never "damaged".
    EXPECT_FALSE(ProgressDatabase::setAsideIfDamaged());
    EXPECT_EQ(setAsideCount(), 0);
    EXPECT_TRUE(logContains("Data.db is busy"));
}

// Two writers: the other stored 3 after this one read 1; this one's grade 2 must not win.
TEST_F(StoreRaceTest, AnUpdateNeverLowersAStarStoredMeanwhile) {
    seed();
    seed();  // a second start's copy of every pair, holding 0
    ProgressDatabase db;
    db.open(ProgressDatabase::OpenFailure::Silent);
    bool gotRow = false;
    ASSERT_EQ(db.readStar(8, 1, &gotRow), 0);
    outside("UPDATE DataFTO SET Star=3 where LevelNo=8 AND SubLevel=1 AND MainPK<=36");
    EXPECT_EQ(db.updateStar(2, 8, 1), SQLITE_OK);
    db.close();
    EXPECT_EQ(storedStar(8, 1), 3);
    // The second start's copy, which held less, was raised all the same.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(ProgressDatabase::path().c_str(), &raw), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw,
                                 "select Star from DataFTO where LevelNo=8 AND SubLevel=1 "
                                 "order by MainPK",
                                 -1, &st, nullptr),
              SQLITE_OK);
    std::vector<int> copies;
    while (sqlite3_step(st) == SQLITE_ROW) copies.push_back(sqlite3_column_int(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(raw);
    EXPECT_EQ(copies, (std::vector<int>{3, 2}));
    // Nothing of it is stored in the file: the trigger is the connection's own.
    sqlite3_open(ProgressDatabase::path().c_str(), &raw);
    sqlite3_prepare_v2(raw, "select count(*) from sqlite_master where type='trigger'", -1, &st,
                       nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 0);
    sqlite3_finalize(st);
    sqlite3_close(raw);
}

// A writer outside the game that lowers what was just written: the read-back keeps the star
// pending, and the next use restores it.
TEST_F(StoreRaceTest, AStarLoweredFromOutsideRightAfterTheWriteIsRestored) {
    seed();
    // It replaces the row rather than updating it: an update this game runs skips lowering.
    outside(
        "CREATE TRIGGER Lowering AFTER UPDATE OF Star ON DataFTO WHEN NEW.Star=3 BEGIN "
        "DELETE FROM DataFTO WHERE MainPK=NEW.MainPK; INSERT INTO "
        "DataFTO(MainPK,LevelNo,SubLevel,Star) VALUES(NEW.MainPK,NEW.LevelNo,NEW.SubLevel,1);"
        " END");
    {
        ProgressDatabase db;
        db.open(ProgressDatabase::OpenFailure::Silent);
        EXPECT_EQ(db.raiseStar(3, 2, 3), SQLITE_OK);
    }
    EXPECT_EQ(PendingStars::shared().starFor(2, 3), 3);
    outside("DROP TRIGGER Lowering");
    {
        ProgressDatabase db;
        db.open(ProgressDatabase::OpenFailure::Silent);  // writes what is pending
    }
    EXPECT_EQ(storedStar(2, 3), 3);
    EXPECT_EQ(PendingStars::shared().starFor(2, 3), 0);
}

// Pending stars get one more try at the end: a lock gone by then lets them in.
TEST_F(StoreRaceTest, PendingStarsAreStoredAtExit) {
    seed();
    PendingStars::shared().keep(11, 2, 2);
    EXPECT_EQ(ProgressDatabase::storeAtExit(), 0);
    EXPECT_EQ(storedStar(11, 2), 2);

    qtest::DatabaseLock lock;
    ASSERT_TRUE(lock.hold());
    PendingStars::shared().keep(12, 3, 1);
    EXPECT_EQ(ProgressDatabase::storeAtExit(), 1);
    EXPECT_TRUE(logContains("1 pending stars could not be stored at exit"));
    lock.release();
    PendingStars::shared().reset();  // a new start reads the side file
    EXPECT_EQ(PendingStars::shared().starFor(12, 3), 1);
}

// A data folder reached through a link (a home on a second disk): the stars are stored, while
// a link in place of "Data.db" itself is still refused.
TEST_F(StoreRaceTest, ADataFolderReachedThroughALinkStoresStars) {
    const fs::path real = fs::path(writableDir()) / "real";
    const fs::path link = fs::path(writableDir()) / "linked";
    fs::create_directories(real);
    fs::create_directory_symlink(real, link);
    engine::FileUtils::shared().setWritablePath((link / "data").string());
    EXPECT_EQ(engine::FileUtils::shared().getWritablePath(), (real / "data").string() + "/");
    seed();
    {
        ProgressDatabase db;
        ASSERT_EQ(db.open(ProgressDatabase::OpenFailure::Logged), SQLITE_OK);
        EXPECT_EQ(db.updateStar(2, 4, 1), SQLITE_OK);
    }
    EXPECT_EQ(storedStar(4, 1), 2);
    EXPECT_TRUE(fs::is_regular_file(real / "data" / "Data.db"));
    EXPECT_FALSE(logContains("open database failed"));
    engine::FileUtils::shared().setWritablePath(writableDir());
}

// What looks damaged while another process holds SQLite's lock on the file may be that
// writer's page in flight: neither the file nor the journal beside it (the writer's own) moves.
TEST_F(StoreRaceTest, AFileAnotherProcessHoldsIsNotSetAsideNorItsJournalMoved) {
    const std::string file = ProgressDatabase::path();
    std::ofstream(file, std::ios::binary) << std::string(4096, 'x');  // no database header
    std::ofstream(file + "-journal", std::ios::binary).flush();       // empty: not a hot journal
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t writer = ::fork();
    if (writer == 0) {
        // A shared lock where SQLite's unix locking takes it, held until told.
        const int fd = ::open(file.c_str(), O_RDWR);
        struct flock lock {};
        lock.l_type = F_RDLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0x40000002;
        lock.l_len = 510;
        const char ok = ::fcntl(fd, F_SETLK, &lock) == 0 ? 1 : 0;
        (void)!::write(ready[1], &ok, 1);
        char byte = 0;
        (void)!::read(done[0], &byte, 1);
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 1);

    EXPECT_FALSE(ProgressDatabase::setAsideIfDamaged());
    const char go = 1;
    (void)!::write(done[1], &go, 1);
    ::waitpid(writer, nullptr, 0);
    EXPECT_EQ(setAsideCount(), 0);
    EXPECT_TRUE(fs::exists(file + "-journal"));
    EXPECT_TRUE(logContains("another program has it open"));

    // Once the writer is gone, the same file is set aside, with its now stale journal.
    EXPECT_TRUE(ProgressDatabase::setAsideIfDamaged());
    EXPECT_FALSE(fs::exists(file + "-journal"));
}

}  // namespace
