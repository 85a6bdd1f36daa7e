// SPDX-License-Identifier: GPL-3.0-or-later
// A damaged "Data.db" gives up every star it can still answer before it is set aside, and a
// database whose DataFTO is not the star table counts as damaged. Symlinks, FIFOs and devices
// in place of the database or its journal are set aside, never read or written through.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/store/PendingStars.h"
#include "game/store/ProgressDatabase.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ReadOnlyQuery.h"

namespace {

namespace fs = std::filesystem;

using Stars = std::map<std::pair<int, int>, int>;

// A few rounds' worth: different levels, ways and grades.
const Stars kEarned = {{{1, 1}, 3}, {{3, 2}, 2}, {{7, 3}, 1}, {{12, 1}, 3}, {{12, 3}, 2}};

void exec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << sql << ": " << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

using qtest::queryInt;

// The game's own table after `starts` starts, with kEarned stored.
void makeDatabase(const std::string& path, int starts) {
    std::string sql =
        "begin; create table DataFTO(MainPK integer primary key autoincrement,LevelNo integer,"
        "SubLevel number,Star number);";
    for (int s = 0; s < starts; ++s)
        for (int level = 1; level <= 12; ++level)
            for (int way = 1; way <= 3; ++way)
                sql += "INSERT INTO DataFTO(LevelNo,SubLevel,Star) VALUES(" +
                       std::to_string(level) + "," + std::to_string(way) + ",0);";
    for (const auto& e : kEarned)
        sql += "UPDATE DataFTO SET Star=" + std::to_string(e.second) +
               " where LevelNo=" + std::to_string(e.first.first) +
               " AND SubLevel=" + std::to_string(e.first.second) + ";";
    exec(path, sql + "commit;");
}

// Overwrites one page (1-based) of the file with bytes that are no b-tree page.
void damagePage(const std::string& path, int page) {
    const int pageSize = queryInt(path, "pragma page_size");
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(std::streamoff(page - 1) * pageSize);
    const std::string junk(size_t(pageSize), char(0x5a));
    file.write(junk.data(), std::streamsize(junk.size()));
}

int rootPageOf(const std::string& path, const std::string& name) {
    return queryInt(path, "select rootpage from sqlite_master where name='" + name + "'");
}

std::vector<std::string> damagedCopies(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Data.db.damaged-", 0) == 0 && name.find("-journal") == std::string::npos)
            names.push_back(name);
    }
    return names;
}

class SalvageTest : public qtest::GameFixture {
  protected:
    Stars storedStars() {
        Stars out;
        ProgressDatabase db;
        db.open(ProgressDatabase::OpenFailure::Silent);
        for (int level = 1; level <= 12; ++level)
            for (int way = 1; way <= 3; ++way)
                if (int stars = db.readStar(level, way))
                    out[{level, way}] = stars;
        return out;
    }
    int rows() { return queryInt(ProgressDatabase::path(), "select count(*) from DataFTO"); }
};

struct DamageCase {
    const char* name;
    int starts;  // how many starts the table has seen (more rows, more pages)
    // Damages the database at path.
    std::function<void(const std::string& path)> damage;
    Stars salvaged;  // what must be in the fresh table after the next start
};

void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

class DamagedDatabaseTest : public SalvageTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedDatabaseTest, StarsTheDamagedFileAnswersAreCarriedIntoTheFreshOne) {
    const DamageCase& c = GetParam();
    const std::string path = ProgressDatabase::path();
    makeDatabase(path, c.starts);
    c.damage(path);
    ASSERT_TRUE(startGame());

    EXPECT_EQ(damagedCopies(writableDir()).size(), 1u) << "the damaged copy is kept";
    EXPECT_EQ(rows(), 36) << "a fresh table";
    EXPECT_EQ(storedStars(), c.salvaged);
    EXPECT_TRUE(PendingStars::shared().isEmpty()) << "every salvaged star was written";
    EXPECT_EQ(logCount("create table failed,number1"), 0);
    // And the fresh table takes new stars.
    ProgressDatabase db;
    db.open(ProgressDatabase::OpenFailure::Silent);
    EXPECT_EQ(db.updateStar(2, 6, 2), SQLITE_OK);
    EXPECT_EQ(db.readStar(6, 2), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedDatabaseTest,
    ::testing::Values(
        // The row-key counter's page: every star row is still there.
        DamageCase{
            "CounterPageDamaged", 1,
            [](const std::string& path) { damagePage(path, rootPageOf(path, "sqlite_sequence")); },
            kEarned},
        DamageCase{
            "CounterPageDamagedAfterManyStarts", 40,
            [](const std::string& path) { damagePage(path, rootPageOf(path, "sqlite_sequence")); },
            kEarned},
        // The table's only page: nothing is left to carry, but the start is clean.
        DamageCase{"StarTableRootDamaged",
                   1,
                   [](const std::string& path) { damagePage(path, rootPageOf(path, "DataFTO")); },
                   {}},
        DamageCase{"NoStarColumn",
                   1,
                   [](const std::string& path) {
                       exec(path,
                            "drop table DataFTO; create table DataFTO(MainPK integer primary key "
                            "autoincrement,LevelNo integer,SubLevel number)");
                   },
                   {}},
        DamageCase{"NoPairColumns",
                   1,
                   [](const std::string& path) {
                       exec(path,
                            "alter table DataFTO rename to Old; create table DataFTO(MainPK "
                            "integer primary key autoincrement,Star number); insert into "
                            "DataFTO(Star) select Star from Old; drop table Old");
                   },
                   {}},
        // A view that still answers the pair columns gives up its stars.
        DamageCase{"DataFtoIsAView", 1,
                   [](const std::string& path) {
                       exec(path,
                            "alter table DataFTO rename to Old; create view DataFTO as select "
                            "MainPK,LevelNo,SubLevel,Star from Old");
                   },
                   kEarned}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(SalvageTest, ALeafPageLostAmongManyStillGivesUpTheRowsElsewhere) {
    // Forty starts spread the rows over several leaf pages; the first start's rows (the ones
    // every read answers from) live on the first leaf. Damaging the last leaf must keep them.
    const std::string path = ProgressDatabase::path();
    makeDatabase(path, 40);
    const int pages = queryInt(path, "pragma page_count");
    ASSERT_GT(pages, 6);
    damagePage(path, pages);
    ASSERT_TRUE(startGame());
    EXPECT_EQ(storedStars(), kEarned);
}

TEST_F(SalvageTest, TheSalvagedStarsSurviveACrashBeforeTheyAreWritten) {
    // They are in the side file before the damaged file is moved.
    const std::string path = ProgressDatabase::path();
    makeDatabase(path, 1);
    damagePage(path, rootPageOf(path, "sqlite_sequence"));
    ASSERT_TRUE(ProgressDatabase::setAsideIfDamaged());
    PendingStars::shared().reset();  // the crash
    ASSERT_TRUE(restartGame());
    EXPECT_EQ(storedStars(), kEarned);
}

// Something that is not our regular file where the database or its journal belongs.
struct SpecialCase {
    const char* name;
    const char* file;  // "Data.db" or "Data.db-journal"
    enum Kind { LinkToDatabaseOutside, DanglingLink, Fifo, LinkToDevZero } kind;
};

void PrintTo(const SpecialCase& c, std::ostream* out) {
    *out << c.name;
}

class SpecialDatabaseFileTest : public SalvageTest,
                                public ::testing::WithParamInterface<SpecialCase> {};

TEST_P(SpecialDatabaseFileTest, NothingOutsideIsReadOrWrittenAndStarsAreKept) {
    const SpecialCase& c = GetParam();
    const std::string outside = fs::path(writableDir()).parent_path().string() + "-outside/";
    fs::create_directories(outside);
    const std::string other = outside + "other.db";
    makeDatabase(other, 1);
    const auto sizeBefore = fs::file_size(other);
    const std::string planted = writableDir() + c.file;
    if (std::string(c.file) != "Data.db")
        makeDatabase(ProgressDatabase::path(), 1);  // a real database beside the planted file
    switch (c.kind) {
        case SpecialCase::LinkToDatabaseOutside:
            fs::create_symlink(other, planted);
            break;
        case SpecialCase::DanglingLink:
            fs::create_symlink(outside + "created", planted);
            break;
        case SpecialCase::Fifo:
            ASSERT_EQ(mkfifo(planted.c_str(), 0644), 0);
            break;
        case SpecialCase::LinkToDevZero:
            fs::create_symlink("/dev/zero", planted);
            break;
    }

    ASSERT_TRUE(startGame());  // returns: a FIFO must not block the start
    {
        ProgressDatabase db;
        ASSERT_EQ(db.open(ProgressDatabase::OpenFailure::Silent), SQLITE_OK);
        ASSERT_EQ(db.updateStar(3, 2, 1), SQLITE_OK);  // writes a journal
    }
    EXPECT_EQ(storedStars()[std::make_pair(2, 1)], 3);
    // A fresh table in place of a planted database; one more start's rows beside a real one.
    EXPECT_EQ(rows(), std::string(c.file) == "Data.db" ? 36 : 72);

    EXPECT_FALSE(fs::exists(outside + "created")) << "written through a dangling link";
    EXPECT_FALSE(fs::exists(other + "-journal"));
    EXPECT_EQ(queryInt(other, "select sum(Star) from DataFTO"), 11) << "the other database";
    EXPECT_EQ(fs::file_size(other), sizeBefore);
    struct stat info;
    ASSERT_EQ(lstat(ProgressDatabase::path().c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_TRUE(logContains(std::string(c.file) + " is not a regular file; set aside as"));
    fs::remove_all(outside);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpecialDatabaseFileTest,
    ::testing::Values(SpecialCase{"DatabaseLinksToAnotherDatabase", "Data.db",
                                  SpecialCase::LinkToDatabaseOutside},
                      SpecialCase{"DatabaseDanglingLink", "Data.db", SpecialCase::DanglingLink},
                      SpecialCase{"DatabaseFifo", "Data.db", SpecialCase::Fifo},
                      SpecialCase{"DatabaseLinksToDevZero", "Data.db", SpecialCase::LinkToDevZero},
                      SpecialCase{"JournalLinksToAnotherDatabase", "Data.db-journal",
                                  SpecialCase::LinkToDatabaseOutside},
                      SpecialCase{"JournalDanglingLink", "Data.db-journal",
                                  SpecialCase::DanglingLink},
                      SpecialCase{"JournalFifo", "Data.db-journal", SpecialCase::Fifo},
                      SpecialCase{"PendingFileLinksOutside", PendingStars::kFileName,
                                  SpecialCase::LinkToDatabaseOutside}),
    [](const ::testing::TestParamInfo<SpecialCase>& info) { return std::string(info.param.name); });

}  // namespace
