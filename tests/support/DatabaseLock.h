// SPDX-License-Identifier: GPL-3.0-or-later
// Another program holding "Data.db": an exclusive lock taken on a connection of its own, as a
// second copy of the game or a tool would. Released by release() or when it goes.
#pragma once

#include <string>

struct sqlite3;

namespace qtest {

class DatabaseLock {
  public:
    DatabaseLock() = default;
    ~DatabaseLock() { release(); }
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

    // True when the lock is held (on the game's database path).
    bool hold();
    // The holder's own statement, run inside its lock; true on success.
    bool execute(const std::string& sql);
    // Commits what the holder wrote and lets go.
    void release();

  private:
    sqlite3* db_ = nullptr;
};

}  // namespace qtest
