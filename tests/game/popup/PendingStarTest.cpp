// SPDX-License-Identifier: GPL-3.0-or-later
// A star earned when the database cannot take it (another program's lock, a full disk) is
// kept pending, shown, and written at the next database use or the next start, never over
// a star earned meanwhile.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/store/PendingStars.h"
#include "game/store/ProgressDatabase.h"
#include "tests/game/popup/PopupFixture.h"
#include "tests/support/DatabaseLock.h"

namespace {

namespace fs = std::filesystem;

class PendingStarTest : public qtest::PopupFixture {
  protected:
    void TearDown() override {
        lock_.release();
        PopupFixture::TearDown();
        for (const std::string& dir : mounts_) umount2(dir.c_str(), MNT_DETACH);
        PendingStars::shared().reset();
    }

    // Another program holds an exclusive lock on the database.
    void holdLock() { ASSERT_TRUE(lock_.hold()); }
    void releaseLock() { lock_.release(); }
    // While the lock is held, the other program itself may write.
    void lockerSets(int level, int way, int stars) {
        ASSERT_TRUE(lock_.execute("UPDATE DataFTO SET Star=" + std::to_string(stars) +
                                  " where LevelNo=" + std::to_string(level) +
                                  " AND SubLevel=" + std::to_string(way)));
    }

    // A tmpfs of a few pages as the writable directory; false without the privilege.
    bool useSmallDisk() {
        const std::string dir = writableDir() + "small/";
        fs::create_directories(dir);
        if (mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=256k") != 0)
            return false;
        mounts_.push_back(dir);
        engine::FileUtils::shared().setWritablePath(dir);
        engine::UserDefault::shared().reload();
        return true;
    }
    // Fills what is left of the writable directory's disk.
    void fillDisk() {
        std::ofstream filler(engine::FileUtils::shared().getWritablePath() + "filler",
                             std::ios::binary);
        const std::string block(4096, 'x');
        while (filler << block && filler.flush()) {
        }
    }
    void freeDisk() { fs::remove(engine::FileUtils::shared().getWritablePath() + "filler"); }

    // The next database use, as any screen makes it.
    static void useDatabase() {
        ProgressDatabase db;
        db.open(ProgressDatabase::OpenFailure::Silent);
    }
    static std::string sideFile() {
        return engine::FileUtils::shared().getWritablePath() + PendingStars::kFileName;
    }

    qtest::DatabaseLock lock_;
    std::vector<std::string> mounts_;
};

// The popup shows the grade whether or not it was stored; 0 wrong objects is A+ (3), 4 is A
// (2), 6 is B+ (1). A+ tries the write and fails; the others fail to read first, so they
// write nothing: all three must be kept.
struct GradeCase {
    int wrongObjects;
    int stars;
};

class LockedRoundTest : public PendingStarTest, public ::testing::WithParamInterface<GradeCase> {};

TEST_P(LockedRoundTest, StarEarnedUnderALockIsStoredOnceTheLockGoes) {
    const GradeCase c = GetParam();
    createDatabase();
    holdLock();
    ASSERT_NE(showResults(c.wrongObjects, 7, 2), nullptr);
    EXPECT_EQ(PendingStars::shared().starFor(7, 2), c.stars);
    EXPECT_TRUE(fs::exists(sideFile())) << "a pending star survives the process";
    {
        ProgressDatabase db;
        db.open(ProgressDatabase::OpenFailure::Silent);
        EXPECT_EQ(db.readShownStar(7, 2), c.stars) << "level select shows what was earned";
    }
    EXPECT_EQ(storedStar(7, 2), -1) << "still locked: nothing can be read";

    releaseLock();
    useDatabase();
    EXPECT_EQ(storedStar(7, 2), c.stars);
    EXPECT_EQ(PendingStars::shared().starFor(7, 2), 0);
    EXPECT_FALSE(fs::exists(sideFile())) << "nothing is pending any more";
}

INSTANTIATE_TEST_SUITE_P(Grades, LockedRoundTest,
                         ::testing::Values(GradeCase{0, 3}, GradeCase{4, 2}, GradeCase{6, 1}),
                         [](const ::testing::TestParamInfo<GradeCase>& info) {
                             return std::to_string(info.param.stars) + "Stars";
                         });

TEST_F(PendingStarTest, AStarPendingAtTheEndOfAProcessIsStoredAtTheNextStart) {
    createDatabase();
    holdLock();
    ASSERT_NE(showResults(0, 4, 3), nullptr);
    releaseLock();
    PendingStars::shared().reset();  // the process ends; only the side file is left
    simulateRestart();
    useDatabase();
    EXPECT_EQ(storedStar(4, 3), 3);
}

TEST_F(PendingStarTest, APendingStarNeverLowersOneEarnedMeanwhile) {
    createDatabase();
    setStar(5, 1, 1);
    holdLock();
    ASSERT_NE(showResults(4, 5, 1), nullptr);  // A: 2 stars, pending
    ASSERT_NE(showResults(6, 6, 1), nullptr);  // B+: 1 star, pending
    lockerSets(5, 1, 3);                       // the other program stores 3 meanwhile
    releaseLock();
    useDatabase();
    EXPECT_EQ(storedStar(5, 1), 3) << "re-read before writing";
    EXPECT_EQ(storedStar(6, 1), 1);
    EXPECT_TRUE(PendingStars::shared().isEmpty());
}

TEST_F(PendingStarTest, AStarEarnedOnAFullDiskIsStoredWhenSpaceReturns) {
    if (!useSmallDisk())
        GTEST_SKIP() << "needs a tmpfs mount (run as root)";
    createDatabase();
    fillDisk();
    clearLog();
    ASSERT_NE(showResults(0, 9, 1), nullptr);
    EXPECT_EQ(logCount("failed,  number13"), 1);
    EXPECT_EQ(PendingStars::shared().starFor(9, 1), 3);
    useDatabase();  // still full: kept
    EXPECT_EQ(storedStar(9, 1), 0);

    freeDisk();
    useDatabase();
    EXPECT_EQ(storedStar(9, 1), 3);
    EXPECT_TRUE(PendingStars::shared().isEmpty());
}

}  // namespace
