// The star table "DataFTO" in "Data.db" in the writable directory.
// One connection per user: open, run the user's statements, close. Statements are formatted
// only with integers the game itself supplies.
#pragma once

#include <string>

struct sqlite3;

class ProgressDatabase {
public:
    ProgressDatabase() = default;
    ~ProgressDatabase();  // closes
    ProgressDatabase(const ProgressDatabase&) = delete;
    ProgressDatabase& operator=(const ProgressDatabase&) = delete;

    static std::string path();  // writable directory + "Data.db"

    // sqlite3_open's result code (0 on success). With logFailure, a failure writes
    // "open database failed,  number%d".
    int open(bool logFailure);
    // The create statement then the 36 seed statements (the start-up seeding).
    void createAndSeed();
    // Star query: column 0 of the pair's first row; 0 when there is no row or the read fails.
    // gotRow (optional) tells whether a row was actually read.
    int readStar(int level, int way, bool* gotRow = nullptr);
    // Star total query over MainPK 1..36; 0 when empty or failing.
    int readStarTotal();
    // "UPDATE DataFTO SET Star=<stars> where LevelNo=<level> AND SubLevel=<way>"; result code.
    int updateStar(int stars, int level, int way);
    // Closes after finalizing every statement; sqlite3_close's result (0 when closed or never open).
    int close();
    bool isOpen() const { return db_ != nullptr; }

private:
    sqlite3* db_ = nullptr;
};
