// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up with a progress database that cannot be used: every case is only logged, the
// title screen still runs and stars read 0.
//
// Each case names the log lines it expects and whether the table is usable after start-up,
// so a change in how a case is handled (a damaged file set aside and recreated, say) is an
// edit of its row.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/menus/MainMenu.h"
#include "game/store/ProgressDatabase.h"
#include "tests/support/DatabaseLock.h"
#include "tests/support/GameFixture.h"

namespace {

namespace fs = std::filesystem;

// Puts the progress database into one unusual state per test, starts the game on it, then checks
// the log, the title screen and what a star read returns. Each FailureCase carries a prepare
// function that sets up the directory through the fixture's helpers, and the parameterized test
// picks its case by index from cases(). Order matters: prepare runs first, then the log is
// cleared, then the game starts, so lines logged during preparation are not counted. Mounts and
// the lock belong to the fixture until TearDown undoes them. A separate test follows a damaged
// file down to its bytes.
struct FailureCase;

// The parameter is an index because FailureCase is still incomplete here. A TEST_F can share this
// fixture as long as it does not call GetParam().
class DatabaseFailureTest : public qtest::GameFixture, public ::testing::WithParamInterface<int> {
  public:
    static std::vector<FailureCase> cases();

    // Moves the writable directory to `dir` (which the case has prepared).
    void useWritableDir(const std::string& dir) {
        engine::FileUtils::shared().setWritablePath(dir);
        engine::UserDefault::shared().reload();
    }

    // A small tmpfs at writableDir()/name; false (the case is skipped) without the privilege.
    bool mountTmpfs(const std::string& name, const char* options, unsigned long flags) {
        const std::string dir = writableDir() + name;
        fs::create_directories(dir);
        if (mount("tmpfs", dir.c_str(), "tmpfs", flags, options) != 0)
            return false;
        // Recorded only after a successful mount, so TearDown never unmounts a plain directory.
        mounts_.push_back(dir);
        return true;
    }

    // Another connection holds an exclusive lock on a seeded database.
    bool lockDatabase() {
        ProgressDatabase seeded;
        seeded.open(ProgressDatabase::OpenFailure::Logged);
        // Seeding has to finish before hold(), whose exclusive lock would block it. The rows
        // exist, yet the game cannot reach them.
        seeded.createAndSeed();
        seeded.close();
        return lock_.hold();
    }

  protected:
    void TearDown() override {
        lock_.release();
        GameFixture::TearDown();
        // MNT_DETACH detaches the mount at once even if a file on it is still open, where a plain
        // unmount would fail as busy.
        for (const std::string& dir : mounts_) umount2(dir.c_str(), MNT_DETACH);
    }

  private:
    qtest::DatabaseLock lock_;
    std::vector<std::string> mounts_;
};

struct FailureCase {
    const char* name;
    // Prepares the writable directory; false when the case cannot be set up here.
    std::function<bool(DatabaseFailureTest&, const std::string& dir)> prepare;
    std::vector<std::string> expectedLines;
    // Whether a row for level 1, way 1 is found after start-up. The star itself reads 0 either
    // way, so it cannot tell the two outcomes apart.
    bool usableAfterStart;
};

// Runs once for the range, again for each test name and again in each test, so the order must stay
// fixed and the list itself must touch no files; that work belongs in the prepare functions.
std::vector<FailureCase> DatabaseFailureTest::cases() {
    return {
        {"DataDbIsADirectory",
         [](DatabaseFailureTest&, const std::string& dir) {
             return fs::create_directory(dir + "Data.db");
         },
         {"open database failed,  number14", "create table failed,number21"},
         false},
        {"WritableDirectoryIsAFile",
         [](DatabaseFailureTest& t, const std::string& dir) {
             std::ofstream(dir + "blocker") << "x";
             // The database path becomes blocker/Data.db below a regular file, so no file can be
             // opened or created there.
             t.useWritableDir(dir + "blocker/");
             return true;
         },
         {"open database failed,  number14", "create table failed,number21"},
         false},
        {"DamagedFile",
         [](DatabaseFailureTest&, const std::string& dir) {
             std::ofstream out(dir + "Data.db", std::ios::binary);
             for (int i = 0; i < 512; ++i) out << "not a database ";
             return true;
         },
         // Set aside at start-up and made afresh (see DamagedDatabaseIsSetAside).
         {},
         true},
        {"LockedByAnotherConnection",
         [](DatabaseFailureTest& t, const std::string&) { return t.lockDatabase(); },
         {"create table failed,number5"},
         false},
        {"ReadOnlyWritableDirectory",
         [](DatabaseFailureTest& t, const std::string&) {
             if (!t.mountTmpfs("readonly", "size=64k", MS_RDONLY))
                 return false;
             t.useWritableDir(t.writableDir() + "readonly/");
             return true;
         },
         {"open database failed,  number14", "create table failed,number21"},
         false},
        {"FullWritableDirectory",
         [](DatabaseFailureTest& t, const std::string&) {
             if (!t.mountTmpfs("full", "size=64k", 0))
                 return false;
             const std::string dir = t.writableDir() + "full/";
             std::ofstream filler(dir + "filler", std::ios::binary);
             const std::string block(4096, 'x');
             // Offers 64 blocks of 4096 bytes, 256 KiB, to a 64 KiB mount. The stream fails once
             // the space is gone and ends the loop, leaving no room for the table's pages.
             for (int i = 0; i < 64 && filler; ++i) filler << block;
             filler.close();
             t.useWritableDir(dir);
             return true;
         },
         {"create table failed,number13"},
         false},
    };
}

}  // namespace

TEST_P(DatabaseFailureTest, StartUpGoesOnWithTheTitleScreen) {
    // Copied, because the vector returned by cases() is gone at the end of this statement.
    const FailureCase c = cases()[size_t(GetParam())];
    if (!c.prepare(*this, writableDir()))
        GTEST_SKIP() << c.name << " needs a tmpfs mount (run as root)";
    clearLog();

    ASSERT_TRUE(startGame()) << c.name;
    stepFrames(30);
    EXPECT_NE(findFirst<MainMenu>(), nullptr) << c.name;
    // Each listed line must appear exactly once. Lines outside the list are not checked, so an
    // empty list says nothing about the log.
    for (const std::string& line : c.expectedLines)
        EXPECT_EQ(logCount(line), 1) << c.name << ": " << line;

    ProgressDatabase db;
    db.open(ProgressDatabase::OpenFailure::Silent);
    bool gotRow = false;
    EXPECT_EQ(db.readStar(1, 1, &gotRow), 0) << c.name;
    EXPECT_EQ(gotRow, c.usableAfterStart) << c.name;
    EXPECT_EQ(db.readStarTotal(), 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, DatabaseFailureTest,
                         ::testing::Range(0, int(DatabaseFailureTest::cases().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold only letters, digits and underscores.
                             return std::string(
                                 DatabaseFailureTest::cases()[size_t(info.param)].name);
                         });

TEST_F(DatabaseFailureTest, DamagedDatabaseIsSetAsideAndKept) {
    const std::string dir = writableDir();
    std::string damaged;
    for (int i = 0; i < 512; ++i) damaged += "not a database ";
    std::ofstream(dir + "Data.db", std::ios::binary) << damaged;
    startGame();
    int lines = 0;
    for (const std::string& line : logLines()) {
        // rfind with position 0 matches only at the start of the line, which leaves the varying
        // suffix of the new file name open.
        lines += line.rfind("Data.db is damaged (code 26); set aside as Data.db.damaged-", 0) == 0;
        EXPECT_EQ(line.find("create table failed"), std::string::npos) << line;
    }
    EXPECT_EQ(lines, 1);
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Data.db.damaged-", 0) != 0)
            continue;
        ++kept;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)), {});
        // The file set aside must hold the same 7680 bytes, 512 times 15, that were written before
        // the start.
        EXPECT_EQ(content, damaged);
    }
    EXPECT_EQ(kept, 1);
    ProgressDatabase db;
    ASSERT_EQ(db.open(ProgressDatabase::OpenFailure::Silent), 0);
    // 12 levels with 3 ways each: the fresh table was seeded exactly once.
    EXPECT_EQ(db.readInteger("select count(*) from DataFTO"), 36);
}
