// SPDX-License-Identifier: GPL-3.0-or-later
// Its own connections; the game's store opens and closes its own.
#include "hosts/web/ProgressFile.h"

#include <sqlite3.h>

#include "engine/base/Log.h"

namespace {

// Opens a fresh SQLite connection for each call, either to raise our stars from an attached second
// database or to add them up. The update pairs rows by LevelNo and SubLevel: 1 against 3 becomes
// 3, while 3 against 2 stays. A row without a partner compares with NULL and is left alone.
constexpr const char* kRaise =
    "UPDATE main.DataFTO SET Star = (SELECT MAX(o.Star) FROM other.DataFTO o "
    "WHERE o.LevelNo = main.DataFTO.LevelNo AND o.SubLevel = main.DataFTO.SubLevel) "
    "WHERE Star < (SELECT MAX(o.Star) FROM other.DataFTO o "
    "WHERE o.LevelNo = main.DataFTO.LevelNo AND o.SubLevel = main.DataFTO.SubLevel)";

}  // namespace

int ProgressFile::raiseStars(const std::string& ours, const std::string& theirs) {
    sqlite3* db = nullptr;
    int code =
        sqlite3_open_v2(ours.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    int raised = -1;
    if (code == SQLITE_OK) {
        sqlite3_stmt* attach = nullptr;
        // The path is bound as a value, so quotes in it need no escaping.
        code = sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS other", -1, &attach, nullptr);
        if (code == SQLITE_OK) {
            sqlite3_bind_text(attach, 1, theirs.c_str(), -1, SQLITE_TRANSIENT);
            // A finished step reports SQLITE_DONE, turned into SQLITE_OK here so that the checks
            // below can test one code.
            code = sqlite3_step(attach) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
        }
        sqlite3_finalize(attach);
    }
    if (code == SQLITE_OK)
        code = sqlite3_exec(db, kRaise, nullptr, nullptr, nullptr);
    // The WHERE clause keeps unchanged rows out of this count, so 0 means nothing was higher.
    if (code == SQLITE_OK)
        raised = sqlite3_changes(db);
    else
        engine::log("Progress merge failed (code %d)", code);
    sqlite3_close(db);
    return raised;
}

int ProgressFile::starTotal(const std::string& path) {
    sqlite3* db = nullptr;
    int total = 0;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* sum = nullptr;
        // TOTAL gives 0 for an empty table, where SUM would give NULL.
        if (sqlite3_prepare_v2(db, "SELECT TOTAL(Star) FROM DataFTO", -1, &sum, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(sum) == SQLITE_ROW)
            total = sqlite3_column_int(sum, 0);
        sqlite3_finalize(sum);
    }
    sqlite3_close(db);
    return total;
}
