// SPDX-License-Identifier: GPL-3.0-or-later
// The star table: the seeding's layout, reads that answer from the first start's rows,
// updates of every copy, and pairs outside the table.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "game/store/ProgressDatabase.h"
#include "tests/support/EarlierStarts.h"
#include "tests/support/EngineFixture.h"

namespace {

using qtest::appendEarlierStartsSql;

// Checks the star table from two sides: ProgressDatabase does the seeding, reads and updates,
// while readRows(), query() and planOf() look at the same file through their own SQLite
// connections. Most tests call seed() once per simulated start, and since each start appends
// another 36 rows, they can tell whether a result came from the first rows or from later copies.
// The raw helpers also build files that the game did not seed itself. The last tests cover pairs
// without a row, star counts without an update, and an empty table, a missing one or no connection
// at all.
struct Row {
    int mainPK;
    int level;
    int way;
    int star;
};

// Reads the table behind the game's back, with a connection of its own.
std::vector<Row> readRows() {
    std::vector<Row> rows;
    sqlite3* db = nullptr;
    // Opened read-only, so a missing file is not created. A failed open or prepare gives an empty
    // vector, which is why callers that expect rows check the size first.
    if (sqlite3_open_v2(ProgressDatabase::path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db,
                               "select MainPK,LevelNo,SubLevel,Star from DataFTO order by MainPK",
                               -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW)
                rows.push_back({sqlite3_column_int(st, 0), sqlite3_column_int(st, 1),
                                sqlite3_column_int(st, 2), sqlite3_column_int(st, 3)});
        }
        sqlite3_finalize(st);
    }
    // Closed even after a failed open, since SQLite usually hands back a handle then too.
    sqlite3_close(db);
    return rows;
}

// Runs statements on the file behind the game's back; the first column of each result row.
std::vector<std::string> query(const std::string& sql) {
    std::vector<std::string> column;
    sqlite3* db = nullptr;
    // Creates the file when it is missing, which lets a test lay down a table before the first
    // seed().
    EXPECT_EQ(sqlite3_open(ProgressDatabase::path().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    const char* rest = sql.c_str();
    while (*rest) {
        // SQLite compiles one statement at a time and moves rest past it, so the loop walks
        // through the whole string. A failed prepare, or a tail of mere whitespace, leaves st null
        // and ends the loop.
        EXPECT_EQ(sqlite3_prepare_v2(db, rest, -1, &st, &rest), SQLITE_OK) << sqlite3_errmsg(db);
        if (!st)
            break;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            // Copied at once, because the next step or finalize invalidates SQLite's text pointer.
            column.push_back(text ? reinterpret_cast<const char*>(text) : "NULL");
        }
        EXPECT_EQ(rc, SQLITE_DONE) << sqlite3_errmsg(db);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return column;
}

// How SQLite would run a statement: the details of its query plan, joined.
std::string planOf(const std::string& sql) {
    std::string plan;
    sqlite3* db = nullptr;
    sqlite3_open(ProgressDatabase::path().c_str(), &db);
    sqlite3_stmt* st = nullptr;
    // EXPLAIN QUERY PLAN only describes the statement, so planning an UPDATE changes no row.
    // Column 3 holds the readable detail.
    if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &st, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW)
            plan += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 3))) + ";";
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return plan;
}

class ProgressDatabaseTest : public qtest::EngineFixture {
  protected:
    // One start-up's database work, as GameApp does it.
    void seed() {
        ProgressDatabase db;
        // A failed ASSERT leaves only seed(), not the calling test, which then carries on.
        ASSERT_EQ(db.open(ProgressDatabase::OpenFailure::Logged), SQLITE_OK);
        db.createAndSeed();
        EXPECT_EQ(db.close(), SQLITE_OK);
    }
};

TEST_F(ProgressDatabaseTest, PathIsTheWritableDirectoryFollowedByDataDb) {
    EXPECT_EQ(ProgressDatabase::path(), writableDir() + "Data.db");
}

TEST_F(ProgressDatabaseTest, FirstSeedingCreatesTheThirtySixPairsInOrder) {
    seed();
    const std::vector<Row> rows = readRows();
    ASSERT_EQ(rows.size(), 36u);
    for (const Row& r : rows) {
        // Ties the key to the pair: level 3, way 2 must be row 3 * 2 + 2 = 8, and level 12, way 3
        // row 36.
        EXPECT_EQ(r.mainPK, 3 * (r.level - 1) + r.way);
        EXPECT_GE(r.way, 1);
        EXPECT_LE(r.way, 3);
        EXPECT_EQ(r.star, 0);
    }
    EXPECT_EQ(rows.back().level, 12);
    EXPECT_TRUE(logLines().empty());
}

TEST_F(ProgressDatabaseTest, EverySeedingAppendsThirtySixRowsAndLogsTheExistingTable) {
    seed();
    seed();
    seed();
    const std::vector<Row> rows = readRows();
    ASSERT_EQ(rows.size(), 108u);
    for (size_t i = 36; i < rows.size(); ++i) {
        // The key keeps counting across starts: index 36 has MainPK 37 and repeats the pair of
        // index 0.
        EXPECT_EQ(rows[i].mainPK, int(i) + 1);
        EXPECT_EQ(rows[i].level, rows[i % 36].level);
        EXPECT_EQ(rows[i].way, rows[i % 36].way);
    }
    // Three starts, but the first one creates the table, so only the other two log the failure.
    EXPECT_EQ(logCount("create table failed,number1"), 2);
    EXPECT_EQ(logLines().size(), 2u);
}

TEST_F(ProgressDatabaseTest, ReadsAnswerFromTheFirstStartsRowAndUpdatesWriteEveryCopy) {
    seed();
    {
        ProgressDatabase db;
        db.open(ProgressDatabase::OpenFailure::Logged);
        // updateStar() takes the stars first, then level and way, while readStar() starts with the
        // level. This gives one star to level 3, way 2.
        EXPECT_EQ(db.updateStar(1, 3, 2), SQLITE_OK);
    }
    seed();  // appends a (3,2) row holding 0
    ProgressDatabase db;
    db.open(ProgressDatabase::OpenFailure::Logged);
    bool gotRow = false;
    EXPECT_EQ(db.readStar(3, 2, &gotRow), 1);
    EXPECT_TRUE(gotRow);
    EXPECT_EQ(db.readStarTotal(), 1);

    EXPECT_EQ(db.updateStar(2, 3, 2), SQLITE_OK);
    db.close();
    int copies = 0;
    for (const Row& r : readRows()) {
        if (r.level == 3 && r.way == 2) {
            EXPECT_EQ(r.star, 2) << "MainPK " << r.mainPK;
            ++copies;
        } else {
            EXPECT_EQ(r.star, 0) << "MainPK " << r.mainPK;
        }
    }
    EXPECT_EQ(copies, 2);
}

TEST_F(ProgressDatabaseTest, SeedingAddsThePairIndexToAnOlderFileOnceAndReadsGoThroughIt) {
    // A file an older build left after one start: the table and its 36 rows, no index.
    std::string older =
        "create table DataFTO(MainPK integer primary key autoincrement,LevelNo integer,SubLevel "
        "number,Star number);";
    for (int level = 1; level <= 12; ++level)
        for (int way = 1; way <= 3; ++way)
            older += "INSERT INTO DataFTO(LevelNo,SubLevel,Star) VALUES(" + std::to_string(level) +
                     "," + std::to_string(way) + ",0);";
    query(older);
    EXPECT_TRUE(query("select name from sqlite_master where type='index'").empty());
    seed();
    seed();
    const std::vector<std::string> indexes =
        query("select name from sqlite_master where type='index' and tbl_name='DataFTO'");
    // ASSERT, because indexes[0] is used below.
    ASSERT_EQ(indexes.size(), 1u) << "made when missing, not again";
    EXPECT_EQ(query("select name from pragma_index_info('" + indexes[0] + "')"),
              (std::vector<std::string>{"LevelNo", "SubLevel"}));
    // 36 rows from the hand-made file plus 36 from each of the two starts.
    EXPECT_EQ(query("select count(*) from DataFTO"), std::vector<std::string>{"108"});

    const std::string uses = "USING INDEX " + indexes[0] + " (LevelNo=? AND SubLevel=?)";
    for (const char* sql : {"select Star from DataFTO where LevelNo=7 AND SubLevel=3",
                            "UPDATE DataFTO SET Star=2 where LevelNo=7 AND SubLevel=3"})
        EXPECT_NE(planOf(sql).find(uses), std::string::npos) << sql << ": " << planOf(sql);
    EXPECT_EQ(logCount("create table failed,number1"), 2);
    EXPECT_EQ(logLines().size(), 2u) << "the index adds no line";
}

TEST_F(ProgressDatabaseTest, AfterTenThousandStartsReadsAnswerFromRowsOneToThirtySix) {
    // In the 10,000 earlier starts a copy holds 3-Star, which no whole number equals itself: pair
    // (1,1) has 2 in row 1 and 1 in those copies.
    seed();
    // The first start's rows hold distinct stars; every later copy holds another value, so a
    // read that came from anywhere but rows 1 to 36 shows.
    query("UPDATE DataFTO SET Star=(LevelNo+SubLevel)%4;" +
          appendEarlierStartsSql(10000, "3-Star") + ";");
    seed();  // this start: makes the index over 360,036 rows, then appends 36 rows of 0
    ASSERT_EQ(query("select count(*) from DataFTO"), std::vector<std::string>{"360072"});
    ProgressDatabase db;
    ASSERT_EQ(db.open(ProgressDatabase::OpenFailure::Logged), SQLITE_OK);
    int total = 0;
    for (int level = 1; level <= 12; ++level) {
        for (int way = 1; way <= 3; ++way) {
            bool gotRow = false;
            EXPECT_EQ(db.readStar(level, way, &gotRow), (level + way) % 4) << level << "," << way;
            EXPECT_TRUE(gotRow);
            total += (level + way) % 4;
        }
    }
    // Each way runs through 12 consecutive sums, three rounds of 0 to 3 or 18 stars, so the total
    // is 54.
    EXPECT_EQ(db.readStarTotal(), total);
    EXPECT_EQ(db.updateStar(3, 12, 3), SQLITE_OK);
    db.close();
    // One first row, 10,000 copies and this start's row. Before the update only the first of them
    // held 3.
    EXPECT_EQ(query("select count(*) from DataFTO where LevelNo=12 AND SubLevel=3 AND Star=3"),
              std::vector<std::string>{"10002"})
        << "the update writes every copy";
}

TEST_F(ProgressDatabaseTest, TotalCoversOnlyTheFirstThirtySixRows) {
    seed();
    seed();
    ProgressDatabase db;
    db.open(ProgressDatabase::OpenFailure::Logged);
    for (int level = 1; level <= 12; ++level)
        for (int way = 1; way <= 3; ++way) EXPECT_EQ(db.updateStar(3, level, way), SQLITE_OK);
    EXPECT_EQ(db.readStarTotal(), 108);  // not 216: the copies of the second start are outside
}

TEST_F(ProgressDatabaseTest, PairsOutsideTheTableReadZeroAndUpdateNothing) {
    seed();
    ProgressDatabase db;
    db.open(ProgressDatabase::OpenFailure::Logged);
    // Covers one step past each edge, negative numbers and the limits of int. The lowest int is
    // written as a subtraction because 2147483648 does not fit an int literal.
    const struct {
        int level, way;
    } outside[] = {{0, 1}, {1, 0}, {13, 1}, {1, 4}, {-1, -1}, {2147483647, -2147483647 - 1}};
    for (const auto& p : outside) {
        // Starts as true, so the check below fails unless readStar() clears it.
        bool gotRow = true;
        EXPECT_EQ(db.readStar(p.level, p.way, &gotRow), 0) << p.level << "," << p.way;
        EXPECT_FALSE(gotRow) << p.level << "," << p.way;
        // An UPDATE that matches no row is still a success in SQLite, so the result code does not
        // reveal that nothing was written.
        EXPECT_EQ(db.updateStar(3, p.level, p.way), SQLITE_OK);
    }
    db.close();
    for (const Row& r : readRows()) EXPECT_EQ(r.star, 0) << "MainPK " << r.mainPK;
}

TEST_F(ProgressDatabaseTest, OnlyOneTwoAndThreeStarsHaveAnUpdate) {
    seed();
    ProgressDatabase db;
    db.open(ProgressDatabase::OpenFailure::Logged);
    for (int stars : {0, 4, -1}) EXPECT_NE(db.updateStar(stars, 1, 1), SQLITE_OK) << stars;
    // The refused updates must leave the row untouched.
    EXPECT_EQ(db.readStar(1, 1), 0);
    EXPECT_EQ(db.updateStar(1, 1, 1), SQLITE_OK);
    EXPECT_EQ(db.readStar(1, 1), 1);
}

TEST_F(ProgressDatabaseTest, ATableWithoutRowsReadsZero) {
    ProgressDatabase db;
    db.open(ProgressDatabase::OpenFailure::Logged);
    // Created by hand, because createAndSeed() would also add the rows.
    EXPECT_EQ(db.execute("create table DataFTO(MainPK integer primary key autoincrement,LevelNo "
                         "integer,SubLevel number,Star number)"),
              SQLITE_OK);
    bool gotRow = true;
    EXPECT_EQ(db.readStar(1, 1, &gotRow), 0);
    EXPECT_FALSE(gotRow);
    EXPECT_EQ(db.readStarTotal(), 0);  // SUM over no rows is NULL
}

TEST_F(ProgressDatabaseTest, AMissingTableReadsZeroWithoutALogLine) {
    ProgressDatabase db;
    // Opening succeeds on a new, empty database; the statements fail later for want of the table.
    // A read hides that behind 0, while updateStar() reports it in its result.
    ASSERT_EQ(db.open(ProgressDatabase::OpenFailure::Logged), SQLITE_OK);
    EXPECT_EQ(db.readStar(1, 1), 0);
    EXPECT_EQ(db.readStarTotal(), 0);
    EXPECT_NE(db.updateStar(3, 1, 1), SQLITE_OK);
    EXPECT_TRUE(logLines().empty());
}

TEST_F(ProgressDatabaseTest, StatementsWithoutAConnectionFailQuietly) {
    ProgressDatabase db;
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(db.readStar(1, 1), 0);
    EXPECT_EQ(db.readStarTotal(), 0);
    EXPECT_NE(db.updateStar(3, 1, 1), SQLITE_OK);
    // Closing without a prior open counts as success, unlike the update above.
    EXPECT_EQ(db.close(), SQLITE_OK);
    EXPECT_TRUE(logLines().empty());
}

}  // namespace
