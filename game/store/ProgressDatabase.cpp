// SPDX-License-Identifier: GPL-3.0-or-later
// The progress database: the statement texts, how one integer is read, one connection per user.
#include "game/store/ProgressDatabase.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "game/app/GameShape.h"
#include "game/store/PendingStars.h"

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
// Per connection, in memory: the stored statements stay exactly as they are, and no
// transaction of ours is needed for an update to keep a higher star.
constexpr const char* kNeverLowerSetUp = "PRAGMA temp_store=MEMORY";
constexpr const char* kNeverLowerTrigger =
    "CREATE TEMP TRIGGER IF NOT EXISTS StarNeverLowered BEFORE UPDATE OF Star ON main.DataFTO "
    "WHEN NEW.Star < OLD.Star BEGIN SELECT RAISE(IGNORE); END";
constexpr const char* kPairIndex =
    "CREATE INDEX IF NOT EXISTS DataFTO_LevelNo_SubLevel ON DataFTO(LevelNo,SubLevel)";

// The database keeps levels and ways as their integers.
constexpr int kLevels = GameShape::kLevelCount;
constexpr int kWays = GameShape::kWayCount;
constexpr int kFirstRow = 1;
constexpr int kLastSeededRow = kLevels * kWays;

// Two ints of at most 11 characters each fit easily.
constexpr size_t kStatementSize = 160;

// Files SQLite opens beside "Data.db" by name; SQLITE_OPEN_NOFOLLOW covers only the main one.
constexpr const char* kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

// Steps a statement to its end (or its first error), handing each row to `row`. The last
// result code: SQLITE_DONE when every row was read.
int forEachRow(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) row(statement);
    }
    sqlite3_finalize(statement);
    return rc;
}

// Another connection's lock, not damage: the answer is only "not now".
bool isBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::function<void()>& checkHook() {
    static std::function<void()> hook;
    return hook;
}

// True when another process holds one of SQLite's locks on the file (the bytes at 1 GiB its
// unix locking uses): a writer is at work, so what the check saw may be its half-done write,
// and a journal beside it is that writer's. Our own connections are all closed here.
bool lockedByAnotherProcess(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0x40000000;  // SQLite's pending byte; reserved and shared locks follow it
    probe.l_len = 512;
    const bool locked = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

using StarMap = std::map<std::pair<int, int>, int>;

// The best star (1..3) of each pair a damaged file still answers. A damaged page stops a
// whole-table scan where it lies; a pair's own query (through an index, when there is one)
// and its first start's row key may still reach rows behind it, so all three are asked.
StarMap salvageStars(sqlite3* db) {
    StarMap best;
    auto note = [&best](int level, int way, sqlite3_stmt* statement, int column) {
        if (sqlite3_column_type(statement, column) == SQLITE_NULL)
            return;
        const int stars = sqlite3_column_int(statement, column);
        if (!GameShape::isLevel(level) || !GameShape::isStoredWay(way) || stars < 1 ||
            stars > GameShape::kMaxStars)
            return;
        int& slot = best[{level, way}];
        slot = std::max(slot, stars);
    };
    forEachRow(db, "select LevelNo,SubLevel,Star from DataFTO", [&](sqlite3_stmt* row) {
        note(sqlite3_column_int(row, 0), sqlite3_column_int(row, 1), row, 2);
    });
    char sql[kStatementSize];
    for (int level = 1; level <= kLevels; ++level) {
        for (int way = 1; way <= kWays; ++way) {
            auto pairRow = [&](sqlite3_stmt* row) { note(level, way, row, 0); };
            std::snprintf(sql, sizeof sql, kStarQuery, level, way);
            forEachRow(db, sql, pairRow);
            std::snprintf(sql, sizeof sql,
                          "select Star from DataFTO where MainPK=%d AND LevelNo=%d AND "
                          "SubLevel=%d",
                          kWays * (level - 1) + way, level, way);
            forEachRow(db, sql, pairRow);
        }
    }
    return best;
}

// A DataFTO that is a view, or a table without the four columns, can never take a star. No
// DataFTO at all is a database the create statement will finish. Only an answer read to its
// end counts: a lock or a read error says nothing about the table (its own code back).
int checkStarTable(sqlite3* db) {
    std::string type;
    int rc = forEachRow(db, "select type from sqlite_master where lower(name)='datafto'",
                        [&type](sqlite3_stmt* row) {
                            const unsigned char* text = sqlite3_column_text(row, 0);
                            type = text ? reinterpret_cast<const char*>(text) : "";
                        });
    if (rc != SQLITE_DONE)
        return rc;
    if (type.empty())
        return SQLITE_OK;
    if (type != "table")
        return SQLITE_CORRUPT;
    if (checkHook())
        checkHook()();
    std::set<std::string> columns;
    rc = forEachRow(db, "pragma table_info(DataFTO)", [&columns](sqlite3_stmt* row) {
        const unsigned char* text = sqlite3_column_text(row, 1);
        std::string name = text ? reinterpret_cast<const char*>(text) : "";
        for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
        columns.insert(name);
    });
    if (rc != SQLITE_DONE)
        return rc;
    for (const char* needed : {"mainpk", "levelno", "sublevel", "star"}) {
        if (!columns.count(needed))
            return SQLITE_CORRUPT;
    }
    return SQLITE_OK;
}

std::string fileNameOf(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// A symlink, FIFO, socket or device where one of our files belongs: SQLite would write
// through the link or wait on the FIFO for ever. Set aside like a damaged file. True when
// "Data.db" itself was one.
bool setAsideSpecialFiles() {
    const std::string file = ProgressDatabase::path();
    bool main = false;
    std::vector<std::string> names = {file};
    for (const char* suffix : kCompanionSuffixes) names.push_back(file + suffix);
    for (const std::string& name : names) {
        if (!engine::FileUtils::isSpecialFile(name))
            continue;
        const std::string aside = engine::FileUtils::setAside(name);
        if (aside.empty())
            engine::log("%s is not a regular file and could not be set aside",
                        fileNameOf(name).c_str());
        else
            engine::log("%s is not a regular file; set aside as %s", fileNameOf(name).c_str(),
                        aside.c_str());
        main = main || name == file;
    }
    return main;
}

}  // namespace

ProgressDatabase::~ProgressDatabase() {
    close();
}

std::string ProgressDatabase::path() {
    return engine::FileUtils::shared().getWritablePath() + kFileName;
}

int ProgressDatabase::open(OpenFailure onFailure) {
    close();
    setAsideSpecialFiles();
    openResult_ =
        sqlite3_open_v2(path().c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (db_)
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if (openResult_ != SQLITE_OK) {
        if (onFailure == OpenFailure::Logged)
            engine::log("open database failed,  number%d", openResult_);
        return openResult_;
    }
    writePendingStars();
    return openResult_;
}

bool ProgressDatabase::setAsideIfDamaged() {
    if (setAsideSpecialFiles())
        return true;  // nothing is read through a link: what it points to is not ours
    const std::string file = path();
    struct stat info;
    if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;  // missing (a first start) or a folder: nothing to judge

    sqlite3* db = nullptr;
    int code =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (db)
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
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
        if (code == SQLITE_OK)
            code = checkStarTable(db);
    }
    const int primary = code & 0xff;
    if (isBusy(code)) {
        // Another program is writing: the file is judged again at the next start, and the
        // stars it holds are played with meanwhile.
        sqlite3_close(db);
        engine::log("Data.db is busy (code %d); checked again at the next start", code);
        return false;
    }
    if (primary != SQLITE_NOTADB && primary != SQLITE_CORRUPT) {
        sqlite3_close(db);
        return false;
    }

    // Kept pending (and in the side file) before the file goes, so a crash in between
    // loses nothing: the next start writes them into whatever database it finds.
    const StarMap salvaged = salvageStars(db);
    sqlite3_close(db);
    for (const auto& entry : salvaged)
        keepPendingStar(entry.second, entry.first.first, entry.first.second);
    if (lockedByAnotherProcess(file)) {
        // What looked damaged may be a writer's page in flight; its journal is its own.
        engine::log(
            "Data.db looks damaged (code %d) but another program has it open; left "
            "as it is",
            code);
        return false;
    }

    const std::string aside = engine::FileUtils::setAside(file);
    if (aside.empty()) {
        engine::log("Data.db is damaged (code %d) and could not be set aside", code);
        return false;
    }
    // A journal left beside the damaged file belongs to it, not to the fresh one.
    const std::string journal = file + "-journal";
    const std::string asideJournal = file.substr(0, file.rfind('/') + 1) + aside + "-journal";
    std::rename(journal.c_str(), asideJournal.c_str());
    engine::log("Data.db is damaged (code %d); set aside as %s, %d stars salvaged", code,
                aside.c_str(), int(salvaged.size()));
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
    if (!guarded_ && db_) {
        // Fails only without a table, when the update fails too.
        guarded_ = sqlite3_exec(db_, kNeverLowerSetUp, nullptr, nullptr, nullptr) == SQLITE_OK &&
                   sqlite3_exec(db_, kNeverLowerTrigger, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    char sql[kStatementSize];
    std::snprintf(sql, sizeof sql, format, level, way);
    return execute(sql);
}

int ProgressDatabase::raiseStar(int stars, int level, int way) {
    const int rc = updateStar(stars, level, way);
    if (rc != SQLITE_OK)
        return rc;
    bool gotRow = false;
    const int stored = readStar(level, way, &gotRow);
    if (!gotRow || stored < stars)
        keepPendingStar(stars, level, way);
    return rc;
}

void ProgressDatabase::keepPendingStar(int stars, int level, int way) {
    PendingStars::shared().keep(level, way, stars);
}

int ProgressDatabase::readShownStar(int level, int way) {
    return std::max(readStar(level, way), PendingStars::shared().starFor(level, way));
}

int ProgressDatabase::writePendingStars() {
    PendingStars& pending = PendingStars::shared();
    if (!isOpen() || pending.isEmpty())
        return int(pending.all().size());
    for (const PendingStars::Star& claim : pending.all()) {
        bool gotRow = false;
        const int stored = readStar(claim.level, claim.way, &gotRow);
        if (!gotRow)
            continue;  // locked, damaged or not seeded yet: try at the next use
        if (stored >= claim.stars) {
            pending.settle(claim.level, claim.way, claim.stars);
            continue;
        }
        const int rc = updateStar(claim.stars, claim.level, claim.way);
        if (rc != SQLITE_OK) {
            static bool logged = false;  // one line while the trouble lasts, not one per use
            if (!logged)
                engine::log(
                    "a pending star (level %d, way %d) could not be stored yet, "
                    "number%d; kept in %s",
                    claim.level, claim.way, rc, PendingStars::kFileName);
            logged = true;
            continue;
        }
        // Settled only once it reads back: a writer that lowered it again keeps it pending.
        if (readStar(claim.level, claim.way, &gotRow) >= claim.stars && gotRow)
            pending.settle(claim.level, claim.way, claim.stars);
    }
    return int(pending.all().size());
}

int ProgressDatabase::storeAtExit() {
    PendingStars& pending = PendingStars::shared();
    pending.saveAgainIfFailed();
    if (pending.isEmpty())
        return 0;
    ProgressDatabase database;
    database.open(OpenFailure::Silent);  // writes what it can
    database.close();
    const int left = int(pending.all().size());
    if (left > 0)
        engine::log(
            "%d pending stars could not be stored at exit; %s keeps them for the next "
            "start",
            left, PendingStars::kFileName);
    return left;
}

void ProgressDatabase::setCheckHookForTesting(std::function<void()> hook) {
    checkHook() = std::move(hook);
}

int ProgressDatabase::close() {
    if (!db_)
        return SQLITE_OK;
    // Every statement is finalized where it was prepared, so nothing keeps the handle busy.
    const int rc = sqlite3_close(db_);
    db_ = nullptr;
    openResult_ = 0;
    guarded_ = false;
    return rc;
}

int ProgressDatabase::execute(const char* sql) {
    if (!db_)
        return SQLITE_MISUSE;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    noteResult(rc);
    return rc;
}

void ProgressDatabase::noteResult(int rc) {
    // The lock is held by someone else for longer than one wait: the rest of this
    // connection's statements fail at once instead of each waiting in turn.
    if ((rc & 0xff) == SQLITE_BUSY && db_)
        sqlite3_busy_timeout(db_, 0);
}

int ProgressDatabase::readInteger(const char* sql, bool* gotRow) {
    if (gotRow)
        *gotRow = false;
    if (!db_)
        return 0;
    sqlite3_stmt* statement = nullptr;
    const int prepared = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    if (prepared != SQLITE_OK) {
        noteResult(prepared);
        sqlite3_finalize(statement);
        return 0;
    }
    int value = 0;
    const int stepped = sqlite3_step(statement);
    noteResult(stepped);
    if (stepped == SQLITE_ROW) {
        value = sqlite3_column_int(statement, 0);  // NULL reads as 0
        if (gotRow)
            *gotRow = true;
    }
    sqlite3_reset(statement);
    sqlite3_finalize(statement);
    return value;
}
