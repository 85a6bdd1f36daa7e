// SPDX-License-Identifier: GPL-3.0-or-later
// The key-value store and its file.
//
// File format, one record per line, fields separated by a tab:
//   <name>-settings 1             header (the AppIdentity's name: "quennet-settings 1")
//   b|i|s <key> <value>           one line per key; '\\', '\n', '\t', '\r' and NUL escaped
//   end <count>                   trailer, so a file cut at a line boundary is seen as damaged
// Anything else is a damaged file: it is renamed aside and the store starts empty.
//
// A write rewrites the whole file: temporary file in the same directory, fsync, rename over
// the old one, fsync the directory. A crash leaves either the old or the new file, never half.
#include "engine/storage/UserDefault.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/AppIdentity.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {

// "<name>-settings 1", the program's AppIdentity name: a file of another program is not read.
std::string header() {
    return AppIdentity::current().name + "-settings 1";
}
// Seven small keys take well under a kilobyte; a file far larger is not ours, and reading
// or rewriting it at every change would stall the game.
const size_t kMaxFileBytes = 4 * 1024 * 1024;
// Three characters long, so it can't be taken for a record, whose first field is a single type
// character.
const char kTrailer[] = "end";

// After this, a key or value holds no raw tab or newline, so parse() can cut the file at those
// bytes without looking inside the fields. Text made of a, a tab and b comes out as four
// characters: a, backslash, t, b.
std::string escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\0':
                out += "\\0";
                break;
            default:
                out += c;
                break;
        }
    }
    return out;
}

// The strict inverse of escape(): a backslash at the very end, or one before a letter escape()
// never writes, gives false. `out` may then hold the part decoded so far, so callers must not use
// it.
bool unescape(const std::string& text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        // Steps onto the character after the backslash; the loop's own increment then moves past
        // the pair.
        if (++i == text.size()) {
            return false;
        }
        switch (text[i]) {
            case '\\':
                out += '\\';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case '0':
                out += '\0';
                break;
            default:
                return false;
        }
    }
    return true;
}

// Takes the whole text as one decimal number, or fails: "12x" stops strtoll at the x, so `end`
// falls short of the text's end. An embedded NUL fails the same way.
bool parseInt(const std::string& text, long long minimum, long long maximum, long long& value) {
    if (text.empty()) {
        return false;
    }
    // strtoll sets errno on overflow but does not clear it on success, so a stale value from an
    // earlier call would reject a good number.
    errno = 0;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end == text.c_str() + text.size() && value >= minimum && value <= maximum;
}

// Checks the text after unescaping. An 'i' value must fit an int, which is what lets
// getIntegerForKey() convert it later without checks of its own.
bool validValue(char type, const std::string& text) {
    long long number = 0;
    switch (type) {
        case 'b':
            return text == "0" || text == "1";
        case 'i':
            return parseInt(text, INT_MIN, INT_MAX, number);
        case 's':
            return true;
        default:
            return false;
    }
}

}  // namespace

UserDefault& UserDefault::shared() {
    static UserDefault instance;
    return instance;
}

// Follows the current writable directory, while save() writes to loadedFrom_, the path of the last
// load. After the directory changes, the two differ until reload().
std::string UserDefault::getFilePath() const {
    return FileUtils::shared().getWritablePath() + kFileName;
}

// Getters -----------------------------------------------------------------

bool UserDefault::getBoolForKey(const std::string& key) const {
    load();
    auto it = values_.find(key);
    // A key stored with another type reads as false, just like a missing one.
    return it != values_.end() && it->second.type == 'b' && it->second.text == "1";
}

int UserDefault::getIntegerForKey(const std::string& key) const {
    load();
    auto it = values_.find(key);
    if (it == values_.end() || it->second.type != 'i') {
        return 0;
    }
    return static_cast<int>(std::strtol(it->second.text.c_str(), nullptr, 10));
}

std::string UserDefault::getStringForKey(const std::string& key) const {
    load();
    auto it = values_.find(key);
    if (it == values_.end() || it->second.type != 's') {
        return "";
    }
    return it->second.text;
}

// Setters -----------------------------------------------------------------

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    store(key, 'b', value ? "1" : "0");
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    store(key, 'i', std::to_string(value));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    store(key, 's', value);
}

// Loading comes first because save() rewrites the whole file from values_: storing into a map not
// yet loaded would drop every other key on disk.
void UserDefault::store(const std::string& key, char type, const std::string& text) {
    load();
    auto it = values_.find(key);
    if (it != values_.end() && it->second.type == type && it->second.text == text) {
        return;  // unchanged: nothing to write
    }
    Value& slot = values_[key];
    slot.type = type;
    slot.text = text;
    // Set before save(), which clears it only on success; after a failed write it stays set, and
    // flush() can try again.
    dirty_ = true;
    save();
}

void UserDefault::flush() {
    load();
    if (dirty_) {
        save();
    }
}

// Loading and saving ------------------------------------------------------

bool UserDefault::mergeFrom(const std::string& theirs, const std::string& base) {
    load();
    // Both copies are parsed into local maps, so a damaged one returns false with values_
    // untouched. An empty `base` leaves `before` empty, and every key held here then counts as
    // changed here.
    std::map<std::string, Value> their, before;
    if (!parse(theirs, their) || (!base.empty() && !parse(base, before)))
        return false;
    std::map<std::string, Value> merged;
    auto valueIn = [](const std::map<std::string, Value>& values, const std::string& key) {
        auto found = values.find(key);
        return found == values.end() ? nullptr : &found->second;
    };
    // Used as a set: the union of the keys in all three maps.
    std::map<std::string, bool> keys;
    for (const auto* values : {&values_, &their, &before})
        for (const auto& entry : *values) keys[entry.first] = true;
    for (const auto& entry : keys) {
        const Value* mine = valueIn(values_, entry.first);
        const Value* old = valueIn(before, entry.first);
        // Changed here means present on one side only, or present on both with a different type or
        // text. With base 3, here 4 and theirs 5, the key keeps 4; with base 3, here 3 and theirs
        // 5, it takes 5.
        const bool changedHere =
            (mine == nullptr) != (old == nullptr) || (mine && !(*mine == *old));
        const Value* kept = changedHere ? mine : valueIn(their, entry.first);
        // A null `kept` means the winning side has no such key, so a removal carries over by
        // leaving it out.
        if (kept)
            merged.emplace(entry.first, *kept);
    }
    if (merged == values_)
        return true;
    values_ = std::move(merged);
    dirty_ = true;
    // The result is not passed on: true means the merge was accepted, not that it reached the
    // disk. A failed write leaves dirty_ set for flush().
    save();
    return true;
}

// Values not yet on disk are lost here, since load() empties the map and clears dirty_.
void UserDefault::reload() {
    loaded_ = false;
    load();
}

void UserDefault::load() const {
    if (loaded_) {
        return;
    }
    // Set before reading, so a missing or unreadable file also counts as loaded and later getters
    // don't try it again.
    loaded_ = true;
    values_.clear();
    loadedFrom_ = getFilePath();
    // A new file location gets its own report of write trouble.
    dirty_ = false;
    writeFailureLogged_ = false;

    std::string content;
    const char* why = nullptr;
    switch (FileUtils::readRegularFile(loadedFrom_, kMaxFileBytes, content)) {
        case FileUtils::ReadStatus::Missing:
            return;
        case FileUtils::ReadStatus::Unreadable:
            log("UserDefault: cannot read %s (%s); starting empty", loadedFrom_.c_str(),
                std::strerror(errno));
            return;
        case FileUtils::ReadStatus::NotRegular:
            why = "is not a regular file";
            break;
        case FileUtils::ReadStatus::TooLarge:
            why = "is too large";
            break;
        case FileUtils::ReadStatus::Read:
            if (parse(content, values_)) {
                return;
            }
            why = "is damaged";
            break;
    }
    // parse() fills values_ as it goes, so records ahead of the damaged line may already be in it.
    values_.clear();
    // Moved away before any save, which would otherwise replace the damaged file at this same
    // path.
    const std::string aside = FileUtils::setAside(loadedFrom_);
    if (!aside.empty()) {
        log("UserDefault: %s %s; set aside as %s, starting empty", loadedFrom_.c_str(), why,
            aside.c_str());
    } else {
        log("UserDefault: %s %s and cannot be set aside (%s); starting empty", loadedFrom_.c_str(),
            why, std::strerror(errno));
    }
}

bool UserDefault::parse(const std::string& content, std::map<std::string, Value>& into) {
    into.clear();
    // Every line, the last one included, ends with '\n'; a missing one means truncation.
    if (content.empty() || content.back() != '\n') {
        return false;
    }
    size_t start = 0;
    size_t lineNumber = 0;
    bool ended = false;
    while (start < content.size()) {
        // Always finds a newline, because the content was checked to end with one.
        size_t end = content.find('\n', start);
        std::string line = content.substr(start, end - start);
        start = end + 1;
        if (ended) {
            return false;  // nothing may follow the trailer
        }
        if (lineNumber++ == 0) {
            if (line != header()) {
                return false;
            }
            continue;
        }
        size_t tab1 = line.find('\t');
        if (tab1 == std::string::npos) {
            return false;
        }
        std::string first = line.substr(0, tab1);
        if (first == kTrailer) {
            long long count = 0;
            // The count must match the records read: three records followed by a trailer of 2 are
            // refused.
            if (!parseInt(line.substr(tab1 + 1), 0, LLONG_MAX, count) ||
                static_cast<size_t>(count) != into.size()) {
                return false;
            }
            ended = true;
            continue;
        }
        size_t tab2 = line.find('\t', tab1 + 1);
        // Exactly two tabs per record; escape() turns those inside a key or value into backslash
        // pairs.
        if (first.size() != 1 || tab2 == std::string::npos ||
            line.find('\t', tab2 + 1) != std::string::npos) {
            return false;
        }
        Value value;
        value.type = first[0];
        std::string key;
        // Fields are cut first and unescaped afterwards, so a tab inside a value can't shift the
        // boundaries. A repeated key makes the whole file damaged rather than letting one value
        // win.
        if (!unescape(line.substr(tab1 + 1, tab2 - tab1 - 1), key) ||
            !unescape(line.substr(tab2 + 1), value.text) || !validValue(value.type, value.text) ||
            into.count(key) != 0) {
            return false;
        }
        into.emplace(std::move(key), std::move(value));
    }
    return ended;
}

// Callers load first, so loadedFrom_ and values_ are set. With only SoundOn true, the file is the
// header, a line of b, SoundOn and 1, and a trailer with count 1.
bool UserDefault::save() {
    std::string data = header();
    data += '\n';
    for (const auto& entry : values_) {
        data += entry.second.type;
        data += '\t';
        data += escape(entry.first);
        data += '\t';
        data += escape(entry.second.text);
        data += '\n';
    }
    data += kTrailer;
    data += '\t';
    data += std::to_string(values_.size());
    data += '\n';

    if (data.size() > kMaxFileBytes) {
        // No system call has failed at this point, so errno is set by hand for the log line below.
        // The size test then short-circuits the write and the old file stays as it is.
        errno = EFBIG;  // would be refused at the next start
    }
    if (data.size() > kMaxFileBytes || !FileUtils::replaceFileDurably(loadedFrom_, data)) {
        // One log line per run of failures; a successful write or a reload allows the next one.
        if (!writeFailureLogged_) {
            log("UserDefault: cannot write %s (%s); keeping values in memory", loadedFrom_.c_str(),
                std::strerror(errno));
            writeFailureLogged_ = true;
        }
        return false;
    }
    dirty_ = false;
    writeFailureLogged_ = false;
    return true;
}

}  // namespace engine
