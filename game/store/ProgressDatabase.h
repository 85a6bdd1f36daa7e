// The star table "DataFTO" in "Data.db" in the writable directory.
// One connection per user: open, run the user's statements, close. Statements are formatted
// only with integers the game itself supplies.
//
// A failed open keeps SQLite's handle (it can still be closed), so every later statement on
// it fails inside SQLite with its own result code, exactly as on a healthy handle that hit an
// error; reads then give 0. Only when SQLite returned no handle at all (out of memory) do the
// statements fail here, with SQLITE_MISUSE, without calling into SQLite.
#pragma once

#include <string>

struct sqlite3;

class ProgressDatabase {
  public:
    ProgressDatabase() = default;
    ~ProgressDatabase();  // closes
    ProgressDatabase(const ProgressDatabase&) = delete;
    ProgressDatabase& operator=(const ProgressDatabase&) = delete;

    static constexpr const char* kFileName = "Data.db";
    static std::string path();  // writable directory + "Data.db"

    // sqlite3_open's result code (0 on success). With logFailure, a failure writes
    // "open database failed,  number%d". A connection still open is closed first.
    int open(bool logFailure);
    // At start-up, before the seeding: a "Data.db" that SQLite says is no database or is
    // corrupt would leave every later star unsaveable for ever. Such a file is renamed to
    // "Data.db.damaged-<unix time>" (kept for a look), with one log line, so the seeding then
    // starts a fresh one. Anything else (missing, locked, unreadable) is left alone. True
    // when a file was set aside.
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
    int updateStar(int stars, int level, int way);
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
    sqlite3* db_ = nullptr;
    int openResult_ = 0;
};
