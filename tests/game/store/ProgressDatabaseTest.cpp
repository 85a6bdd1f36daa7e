// The star table: the seeding's layout, reads that answer from the first start's rows,
// updates of every copy, and pairs outside the table.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "game/store/ProgressDatabase.h"
#include "tests/support/EngineFixture.h"

namespace {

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
    sqlite3_close(db);
    return rows;
}

class ProgressDatabaseTest : public qtest::EngineFixture {
  protected:
    // One start-up's database work, as GameApp does it.
    void seed() {
        ProgressDatabase db;
        ASSERT_EQ(db.open(true), SQLITE_OK);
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
        EXPECT_EQ(rows[i].mainPK, int(i) + 1);
        EXPECT_EQ(rows[i].level, rows[i % 36].level);
        EXPECT_EQ(rows[i].way, rows[i % 36].way);
    }
    EXPECT_EQ(logCount("create table failed,number1"), 2);
    EXPECT_EQ(logLines().size(), 2u);
}

TEST_F(ProgressDatabaseTest, ReadsAnswerFromTheFirstStartsRowAndUpdatesWriteEveryCopy) {
    seed();
    {
        ProgressDatabase db;
        db.open(true);
        EXPECT_EQ(db.updateStar(3, 3, 2), SQLITE_OK);
    }
    seed();  // appends a (3,2) row holding 0
    ProgressDatabase db;
    db.open(true);
    bool gotRow = false;
    EXPECT_EQ(db.readStar(3, 2, &gotRow), 3);
    EXPECT_TRUE(gotRow);
    EXPECT_EQ(db.readStarTotal(), 3);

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

TEST_F(ProgressDatabaseTest, TotalCoversOnlyTheFirstThirtySixRows) {
    seed();
    seed();
    ProgressDatabase db;
    db.open(true);
    for (int level = 1; level <= 12; ++level)
        for (int way = 1; way <= 3; ++way) EXPECT_EQ(db.updateStar(3, level, way), SQLITE_OK);
    EXPECT_EQ(db.readStarTotal(), 108);  // not 216: the copies of the second start are outside
}

TEST_F(ProgressDatabaseTest, PairsOutsideTheTableReadZeroAndUpdateNothing) {
    seed();
    ProgressDatabase db;
    db.open(true);
    const struct {
        int level, way;
    } outside[] = {{0, 1}, {1, 0}, {13, 1}, {1, 4}, {-1, -1}, {2147483647, -2147483647 - 1}};
    for (const auto& p : outside) {
        bool gotRow = true;
        EXPECT_EQ(db.readStar(p.level, p.way, &gotRow), 0) << p.level << "," << p.way;
        EXPECT_FALSE(gotRow) << p.level << "," << p.way;
        EXPECT_EQ(db.updateStar(3, p.level, p.way), SQLITE_OK);
    }
    db.close();
    for (const Row& r : readRows()) EXPECT_EQ(r.star, 0) << "MainPK " << r.mainPK;
}

TEST_F(ProgressDatabaseTest, OnlyOneTwoAndThreeStarsHaveAnUpdate) {
    seed();
    ProgressDatabase db;
    db.open(true);
    for (int stars : {0, 4, -1}) EXPECT_NE(db.updateStar(stars, 1, 1), SQLITE_OK) << stars;
    EXPECT_EQ(db.readStar(1, 1), 0);
    EXPECT_EQ(db.updateStar(1, 1, 1), SQLITE_OK);
    EXPECT_EQ(db.readStar(1, 1), 1);
}

TEST_F(ProgressDatabaseTest, ATableWithoutRowsReadsZero) {
    ProgressDatabase db;
    db.open(true);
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
    ASSERT_EQ(db.open(true), SQLITE_OK);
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
    EXPECT_EQ(db.close(), SQLITE_OK);
    EXPECT_TRUE(logLines().empty());
}

}  // namespace
