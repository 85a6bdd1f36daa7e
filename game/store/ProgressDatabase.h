// SPDX-License-Identifier: GPL-3.0-or-later
// The star table "DataFTO" in "Data.db" in the writable directory.
// One connection per user: open, run the user's statements, close. Statements are formatted
// only with integers the game itself supplies.
//
// A failed open keeps SQLite's handle (it can still be closed), so every later statement on
// it fails inside SQLite with its own result code, exactly as on a healthy handle that hit an
// error; reads then give 0. Only when SQLite returned no handle at all (out of memory) do the
// statements fail here, with SQLITE_MISUSE, without calling into SQLite.
//
// A star is the one thing that must never be lost. Every connection waits a short while for
// a lock held by another program (no thread of ours ever holds one); a star that still
// cannot be written is kept pending (PendingStars) and written at the next database use,
// never over a higher star. A damaged file gives up the stars it can still answer before it
// is set aside, and those are carried into the fresh one the same way.
#pragma once

#include <functional>
#include <string>

struct sqlite3;

class ProgressDatabase {
  public:
    ProgressDatabase() = default;
    ~ProgressDatabase();  // closes
    ProgressDatabase(const ProgressDatabase&) = delete;
    ProgressDatabase& operator=(const ProgressDatabase&) = delete;

    static constexpr const char* kFileName = "Data.db";
    // How long a statement waits for another connection's lock, once per connection: after
    // one wait in vain the rest of that connection's statements fail at once.
    static constexpr int kBusyTimeoutMs = 100;
    static std::string path();  // writable directory + "Data.db"

    // Whether a failed open writes "open database failed,  number%d" to the log.
    enum class OpenFailure { Logged, Silent };
    // sqlite3_open's result code (0 on success). A connection still open is closed first.
    // Never through a symlink: a symlink, FIFO or device in place of "Data.db" or of its
    // journal is set aside first (one log line each). A successful open then writes the
    // pending stars it can.
    int open(OpenFailure onFailure);
    // At start-up, before the seeding: a "Data.db" that SQLite says is no database or is
    // corrupt, or whose DataFTO is not the table of the four columns, would leave every
    // later star unsaveable for ever. The stars it still answers are kept pending, then it is
    // renamed to "Data.db.damaged-<unix time>" (kept for a look), with one log line, so the
    // seeding starts a fresh one that the pending stars go into. Anything else (missing,
    // locked, unreadable) is left alone. True when a file was set aside.
    static bool setAsideIfDamaged();
    // The create statement, the (LevelNo, SubLevel) index when missing, then the 36 seed
    // statements (the start-up seeding).
    void createAndSeed();
    // Star query: column 0 of the pair's first row; 0 when there is no row or the read fails.
    // gotRow (optional) tells whether a row was actually read.
    int readStar(int level, int way, bool* gotRow = nullptr);
    // Star total query over MainPK 1..36; 0 when empty or failing.
    int readStarTotal();
    // "UPDATE DataFTO SET Star=<stars> where LevelNo=<level> AND SubLevel=<way>"; result code.
    // Only 1, 2 and 3 have a statement: anything else changes nothing and returns SQLITE_MISUSE.
    // The connection's first update sets up a temporary trigger (this connection's only, not
    // in the file) that skips any row it would lower, so a star stored meanwhile by another
    // writer survives, within SQLite's own one-statement transaction.
    int updateStar(int stars, int level, int way);
    // updateStar, then the star query again: when the pair still reads less than `stars`
    // (a writer outside the game lowered it, or the read failed), the star is kept pending and
    // restored at the next use. updateStar's result code.
    int raiseStar(int stars, int level, int way);
    // Pending stars ---------------------------------------------------------
    // Keeps a star that could not be written (or whose stored value could not be read).
    static void keepPendingStar(int stars, int level, int way);
    // What the player is shown: the higher of the star query and a pending star.
    int readShownStar(int level, int way);
    // Writes each pending star the table holds less of (re-read first); one the table already
    // matches is dropped; one that cannot be read or written stays pending. Number left.
    int writePendingStars();
    // At the program's end: the side file written again if it failed before, and every pending
    // star (a round's star claimed during its celebration too) written while it can be.
    // The number still pending (logged when not 0).
    static int storeAtExit();

    // Tests: runs between the start-up check's statements, where a debugger could stop it
    // while another program takes the lock.
    static void setCheckHookForTesting(std::function<void()> hook);

    // Closes after finalizing every statement; sqlite3_close's result (0 when closed or never
    // open).
    int close();
    // True while a connection that opened successfully is held.
    bool isOpen() const { return db_ != nullptr && openResult_ == 0; }

    // Runs one statement without result; its result code (the create and seed statements).
    int execute(const char* sql);
    // Reads one integer as every query here does; 0 on any failure.
    int readInteger(const char* sql, bool* gotRow = nullptr);

  private:
    void noteResult(int rc);

    sqlite3* db_ = nullptr;
    int openResult_ = 0;
    bool guarded_ = false;  // the never-lower trigger is set up on this connection
};
