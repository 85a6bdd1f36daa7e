// SPDX-License-Identifier: GPL-3.0-or-later
// The persistent key-value store: booleans, integers and strings, one file in the writable
// directory ("UserDefault.txt").
//
// Every write persists by itself (there is no orderly shutdown): the whole file is rewritten
// crash-safe (temporary file, fsync, rename). A file that cannot be parsed, is larger than a
// few MB or is not a regular file (a symlink, a FIFO) is set aside as
// "UserDefault.txt.damaged-<unix time>" with one log line and the store starts empty. A store that
// cannot write logs once and keeps its values in memory; the game goes on.
#pragma once

#include <map>
#include <string>

namespace engine {

class UserDefault {
  public:
    static UserDefault& shared();

    bool getBoolForKey(const std::string& key) const;           // false when never written
    int getIntegerForKey(const std::string& key) const;         // 0 when never written
    std::string getStringForKey(const std::string& key) const;  // "" when never written
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setStringForKey(const std::string& key, const std::string& value);
    // Writes are already durable; flush only retries a write that failed before.
    void flush();

    // Re-reads from the current writable directory (after it changed, and in tests to
    // simulate a restart).
    void reload();
    // Takes in another writer's copy of the file (`theirs`, its content), key by key: a key
    // whose value here differs from `base` (the file's content when this store last read or
    // stored it; "" for none) was changed here and keeps it, every other key takes theirs
    // (added, changed or removed). Saves when anything changed. False, and nothing changed,
    // when either copy is not a sound file.
    bool mergeFrom(const std::string& theirs, const std::string& base);
    std::string getFilePath() const;
    static constexpr const char* kFileName = "UserDefault.txt";

  private:
    UserDefault() = default;
    void load() const;
    struct Value;
    // Fills `into` (emptied first); false when damaged.
    static bool parse(const std::string& content, std::map<std::string, Value>& into);
    void store(const std::string& key, char type, const std::string& text);
    bool save();

    struct Value {
        char type = 's';  // 'b', 'i' or 's'
        std::string text;
        bool operator==(const Value& other) const {
            return type == other.type && text == other.text;
        }
    };
    // Getters load on first use, hence mutable.
    mutable std::map<std::string, Value> values_;
    mutable std::string loadedFrom_;
    mutable bool loaded_ = false;
    mutable bool dirty_ = false;  // a value in memory is not on disk yet
    mutable bool writeFailureLogged_ = false;
};

}  // namespace engine
