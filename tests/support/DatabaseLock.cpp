// SPDX-License-Identifier: GPL-3.0-or-later
// The lock: BEGIN EXCLUSIVE on a connection of its own.
#include "tests/support/DatabaseLock.h"

#include <sqlite3.h>

#include "game/store/ProgressDatabase.h"

namespace qtest {

bool DatabaseLock::hold() {
    release();
    if (sqlite3_open(ProgressDatabase::path().c_str(), &db_) != SQLITE_OK)
        return false;
    return execute("BEGIN EXCLUSIVE");
}

bool DatabaseLock::execute(const std::string& sql) {
    return db_ && sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

void DatabaseLock::release() {
    if (!db_)
        return;
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
}

}  // namespace qtest
