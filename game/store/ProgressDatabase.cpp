// The progress database: the statement texts, how one integer is read, one connection per user.
#include "game/store/ProgressDatabase.h"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace {

// The statement texts; the stored files depend on them, blanks included.
constexpr const char* kCreateStatement =
    "create table DataFTO(MainPK integer primary key autoincrement,LevelNo integer,SubLevel "
    "number,Star number)";
constexpr const char* kSeedStatement =
    "INSERT INTO DataFTO(LevelNo,SubLevel,Star) VALUES(%d,%d,0) ";
constexpr const char* kStarQuery = "select Star from DataFTO where LevelNo=%d AND SubLevel=%d";
constexpr const char* kStarTotalQuery =
    "select SUM(Star)  from DataFTO where MainPK>=%d AND MainPK<=%d";
constexpr const char* kUpdateStar3 = "UPDATE DataFTO SET Star=3 where LevelNo=%d AND SubLevel=%d";
constexpr const char* kUpdateStar2 = "UPDATE DataFTO SET Star=2 where LevelNo=%d AND SubLevel=%d";
constexpr const char* kUpdateStar1 = "UPDATE DataFTO SET Star=1 where LevelNo=%d AND SubLevel=%d";
// Every start appends 36 rows, so without it each star read and update scans the whole table
// (tens of milliseconds after thousands of starts). Exactly the two columns: SQLite keeps an
// index's equal keys in rowid order, so a pair's first row found through it is still the
// first start's row (MainPK is the rowid).
constexpr const char* kPairIndex =
    "CREATE INDEX IF NOT EXISTS DataFTO_LevelNo_SubLevel ON DataFTO(LevelNo,SubLevel)";

constexpr int kLevels = 12;
constexpr int kWays = 3;
constexpr int kFirstRow = 1;
constexpr int kLastSeededRow = kLevels * kWays;

// Two ints of at most 11 characters each fit easily.
constexpr size_t kStatementSize = 160;

}  // namespace

ProgressDatabase::~ProgressDatabase() {
    close();
}

std::string ProgressDatabase::path() {
    return engine::FileUtils::shared().getWritablePath() + kFileName;
}

int ProgressDatabase::open(bool logFailure) {
    close();
    openResult_ = sqlite3_open(path().c_str(), &db_);
    if (openResult_ != SQLITE_OK && logFailure)
        engine::log("open database failed,  number%d", openResult_);
    return openResult_;
}

bool ProgressDatabase::setAsideIfDamaged() {
    const std::string file = path();
    std::FILE* probe = std::fopen(file.c_str(), "rb");
    if (!probe)
        return false;  // missing (a first start) or unreadable: nothing to judge
    std::fclose(probe);

    sqlite3* db = nullptr;
    int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (code == SQLITE_OK) {
        // Reads every page: a file cut short shows up here as well as a bad header.
        sqlite3_stmt* check = nullptr;
        code = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr);
        if (code == SQLITE_OK) {
            code = sqlite3_step(check);
            if (code == SQLITE_ROW) {
                const unsigned char* verdict = sqlite3_column_text(check, 0);
                const bool ok =
                    verdict && std::string(reinterpret_cast<const char*>(verdict)) == "ok";
                code = ok ? SQLITE_OK : SQLITE_CORRUPT;
            }
        }
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    const int primary = code & 0xff;
    if (primary != SQLITE_NOTADB && primary != SQLITE_CORRUPT)
        return false;

    // Never over an earlier damaged copy (two damaged starts within a second).
    const std::string stem = file + ".damaged-" + std::to_string(long(std::time(nullptr)));
    std::string aside = stem;
    for (int n = 2; n < 1000; ++n) {
        std::FILE* taken = std::fopen(aside.c_str(), "rb");
        if (!taken)
            break;
        std::fclose(taken);
        aside = stem + "-" + std::to_string(n);
    }
    if (std::rename(file.c_str(), aside.c_str()) != 0) {
        engine::log("Data.db is damaged (code %d) and could not be set aside", code);
        return false;
    }
    // A journal left beside the damaged file belongs to it, not to the fresh one.
    const std::string journal = file + "-journal";
    std::rename(journal.c_str(), (aside + "-journal").c_str());
    engine::log("Data.db is damaged (code %d); set aside as %s", code,
                aside.substr(aside.rfind('/') + 1).c_str());
    return true;
}

void ProgressDatabase::createAndSeed() {
    const int created = execute(kCreateStatement);
    if (created != SQLITE_OK)
        engine::log("create table failed,number%d", created);
    // Before the seeding, so this start's rows go in through it. Without it every read is
    // still right, only slower: a failure (no table on a failed open) needs no line of its own.
    execute(kPairIndex);
    char sql[kStatementSize];
    for (int level = 1; level <= kLevels; ++level) {
        for (int way = 1; way <= kWays; ++way) {
            std::snprintf(sql, sizeof sql, kSeedStatement, level, way);
            execute(sql);  // a seed that fails is ignored
        }
    }
}

int ProgressDatabase::readStar(int level, int way, bool* gotRow) {
    char sql[kStatementSize];
    std::snprintf(sql, sizeof sql, kStarQuery, level, way);
    return readInteger(sql, gotRow);
}

int ProgressDatabase::readStarTotal() {
    char sql[kStatementSize];
    std::snprintf(sql, sizeof sql, kStarTotalQuery, kFirstRow, kLastSeededRow);
    return readInteger(sql);
}

int ProgressDatabase::updateStar(int stars, int level, int way) {
    const char* format = nullptr;
    switch (stars) {
        case 3:
            format = kUpdateStar3;
            break;
        case 2:
            format = kUpdateStar2;
            break;
        case 1:
            format = kUpdateStar1;
            break;
        default:
            return SQLITE_MISUSE;
    }
    char sql[kStatementSize];
    std::snprintf(sql, sizeof sql, format, level, way);
    return execute(sql);
}

int ProgressDatabase::close() {
    if (!db_)
        return SQLITE_OK;
    // Every statement is finalized where it was prepared, so nothing keeps the handle busy.
    const int rc = sqlite3_close(db_);
    db_ = nullptr;
    openResult_ = 0;
    return rc;
}

int ProgressDatabase::execute(const char* sql) {
    if (!db_)
        return SQLITE_MISUSE;
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

int ProgressDatabase::readInteger(const char* sql, bool* gotRow) {
    if (gotRow)
        *gotRow = false;
    if (!db_)
        return 0;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return 0;
    }
    int value = 0;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        value = sqlite3_column_int(statement, 0);  // NULL reads as 0
        if (gotRow)
            *gotRow = true;
    }
    sqlite3_reset(statement);
    sqlite3_finalize(statement);
    return value;
}
