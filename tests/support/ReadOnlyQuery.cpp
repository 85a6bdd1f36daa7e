// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/ReadOnlyQuery.h"

#include <sqlite3.h>

namespace qtest {

// Runs one statement on a fresh read-only connection for each call and keeps just the first column
// of its first row; a NULL there reads as 0, not -1.
int queryInt(const std::string& dbPath, const std::string& sql) {
    sqlite3* db = nullptr;
    int value = -1;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            value = sqlite3_column_int(stmt, 0);
        // Reached with stmt still null when the prepare failed; finalizing null does nothing.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

int firstStar(const std::string& dbPath, int level, int way) {
    return queryInt(dbPath, "select Star from DataFTO where LevelNo=" + std::to_string(level) +
                                " AND SubLevel=" + std::to_string(way) + " order by MainPK");
}

}  // namespace qtest
