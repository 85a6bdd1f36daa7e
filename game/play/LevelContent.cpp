// SPDX-License-Identifier: GPL-3.0-or-later
// The level table, parsed once from the text built in from assets/levels.tsv.
#include "game/play/LevelContent.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "engine/base/Log.h"

// Parses and checks the level table the first time a lookup needs it, then answers from that one
// stored copy. table() feeds tableText() to parse(); row() indexes the result, findObject()
// searches one level, and the name functions build on these. If the table is faulty the reason is
// logged and no rows remain, so lookups give null, an empty string or the name they were asked
// about. assetNames() walks the whole table to list the files the levels use.
const char* levelTableText();  // generated from assets/levels.tsv

namespace {

constexpr size_t kFields = 7;  // then an optional "shown as"

// Empty fields are kept, so n tabs always give n + 1 fields. That lets parse() count columns and
// tell an empty one from a missing one.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

// Accepts a decimal number only if nothing follows it: "12x" stops at the x and fails. Empty text
// is refused first, since strtol would read it as 0, which is a valid position. A number too large
// for long is clamped by strtol and then fails the range check. value may be written even when the
// result is false.
bool readNumber(const std::string& text, long low, long high, long& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return *end == '\0' && value >= low && value <= high;
}

const std::vector<LevelRow>& table() {
    // A function-local static is initialised once, on first use, and the vector is not changed
    // afterwards, so pointers handed out by row() and findObject() stay valid while the program
    // runs.
    static const std::vector<LevelRow> rows = [] {
        std::vector<LevelRow> parsed;
        std::string error;
        if (!LevelContent::parse(LevelContent::tableText(), parsed, error))
            engine::log("LevelContent: the level table cannot be read: %s", error.c_str());
        return parsed;
    }();
    return rows;
}

const LevelObject* findObject(int level, const std::string& name) {
    const LevelRow* row = LevelContent::row(level);
    if (!row)
        return nullptr;
    for (const LevelObject& object : row->objects) {
        if (object.name == name)
            return &object;
    }
    return nullptr;
}

// Keeps the order of first appearance. The search is linear, so the cost grows with the length of
// the list.
void addOnce(std::vector<std::string>& list, const std::string& name) {
    if (std::find(list.begin(), list.end(), name) == list.end())
        list.push_back(name);
}

}  // namespace

bool LevelContent::parse(const std::string& text, std::vector<LevelRow>& rows, std::string& error) {
    rows.clear();
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    // Captures lineNumber by reference, so the message names the line being read at that moment.
    // It clears the rows read so far and returns false, which lets each check end with a single
    // return.
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNumber) + ": " + what;
        rows.clear();
        return false;
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        // getline removes only the newline, so a file with CRLF endings would otherwise leave a
        // carriage return in the last field.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> fields = splitTabs(line);
        if (fields.size() != kFields && fields.size() != kFields + 1)
            return fail("7 or 8 tab-separated fields, not " + std::to_string(fields.size()));
        long level = 0, x = 0, y = 0;
        if (!readNumber(fields[0], 1, kLevelCount, level))
            return fail("level \"" + fields[0] + "\" is not 1.." + std::to_string(kLevelCount));
        if (!readNumber(fields[3], 0, 1024, x) || !readNumber(fields[4], 0, 768, y))
            return fail("a position off the 1024 x 768 grid");
        for (size_t k : {size_t(1), size_t(2), size_t(5), size_t(6)}) {
            if (fields[k].empty())
                return fail("an empty theme, name or bar name");
        }
        if (rows.empty() || rows.back().number != level) {
            // A new level must be the next number: after two levels only 3 is accepted, and going
            // back to 1 fails too. So the lines of a level stand together and level N sits at
            // index N - 1, which row() relies on.
            if (level != long(rows.size()) + 1)
                return fail("level " + fields[0] + " out of order");
            rows.push_back(LevelRow{int(level), fields[1], {}});
        }
        LevelRow& row = rows.back();
        // The theme is repeated on each line of a level and must match the one on its first line.
        if (row.theme != fields[1])
            return fail("level " + fields[0] + " is \"" + row.theme + "\" above");
        // Checked before adding, so an eleventh object is reported at its own line. Too few
        // objects can only be noticed after the last line.
        if (int(row.objects.size()) == kObjectCount)
            return fail("more than " + std::to_string(kObjectCount) + " objects in level " +
                        fields[0]);
        // Names must be unique within a level because findObject() returns the first match. The
        // same name may appear in other levels.
        for (const LevelObject& other : row.objects) {
            if (other.name == fields[2])
                return fail(fields[2] + " twice in level " + fields[0]);
        }
        // A missing or empty eighth field means the word shown is the object's own name.
        const std::string shownAs =
            fields.size() > kFields && !fields[kFields].empty() ? fields[kFields] : fields[2];
        row.objects.push_back(
            LevelObject{fields[2], float(x), float(y), fields[5], fields[6], shownAs});
    }
    ++lineNumber;
    if (int(rows.size()) != kLevelCount)
        return fail(std::to_string(rows.size()) + " levels, not " + std::to_string(kLevelCount));
    for (const LevelRow& row : rows) {
        if (int(row.objects.size()) != kObjectCount)
            return fail("level " + std::to_string(row.number) + " has " +
                        std::to_string(row.objects.size()) + " objects");
    }
    error.clear();
    return true;
}

const char* LevelContent::tableText() {
    return levelTableText();
}

const LevelRow* LevelContent::row(int level) {
    const std::vector<LevelRow>& rows = table();
    // The upper limit is the number of rows actually held, so after a failed parse every level
    // number gives null.
    if (level < 1 || level > int(rows.size()))
        return nullptr;
    return &rows[size_t(level - 1)];
}

std::string LevelContent::theme(int level) {
    const LevelRow* found = row(level);
    return found ? found->theme : std::string();
}

std::string LevelContent::pictureBarName(int level, const std::string& objectName) {
    const LevelObject* object = findObject(level, objectName);
    return object ? object->pictureBar : std::string();
}

std::string LevelContent::shadowBarName(int level, const std::string& objectName) {
    const LevelObject* object = findObject(level, objectName);
    return object ? object->shadowBar : std::string();
}

std::string LevelContent::barName(int level, const std::string& objectName,
                                  std::optional<WayOfPlaying> way) {
    // An empty optional equals neither value, so it falls through to the plain name like any other
    // way of playing. That path does not check whether the object is in the level.
    if (way == WayOfPlaying::Pictures)
        return pictureBarName(level, objectName);
    if (way == WayOfPlaying::Shadows)
        return shadowBarName(level, objectName);
    return objectName;
}

// Searches the levels in order and takes the first match, so if a name recurs with another word,
// the earliest level decides. An unknown name comes back unchanged.
std::string LevelContent::displayName(const std::string& objectName) {
    for (const LevelRow& level : table()) {
        for (const LevelObject& object : level.objects) {
            if (object.name == objectName)
                return object.shownAs;
        }
    }
    return objectName;
}

std::string LevelContent::spokenName(const std::string& objectName) {
    return "Say_" + objectName + ".mp3";
}

// Starts with the fixed pictures, then adds up to three pictures and one sound per object, so a
// level of ten objects adds at most 30 and 10. addOnce() drops repeats, as objects can return in
// later levels.
PlayAssetNames LevelContent::assetNames() {
    PlayAssetNames names;
    for (const char* picture :
         {"FWP.jpg", "Animal_SFS_BG.jpg", "Reading recognition.jpg", "Bottom button.png",
          "Text_Bk.png", "LabelBk.png", "magnifying glass.png", "bomb.png", "Voice on.png",
          "Voice off.png", "abc.png", "abc off.png", "Back.png", "Black-ipadhd.png",
          "Font-ipad.png", "Tap ring.png"})
        addOnce(names.pictures, picture);
    for (const LevelRow& level : table()) {
        for (const LevelObject& object : level.objects) {
            // The table holds picture names without an extension, so it is added here.
            addOnce(names.pictures, object.name + ".png");
            addOnce(names.pictures, object.pictureBar + ".png");
            addOnce(names.pictures, object.shadowBar + ".png");
            addOnce(names.sounds, spokenName(object.name));
        }
    }
    names.fonts = {"AmericanTypewriter-Bold", "SWEETASCANDY.TTF"};
    for (const char* sound :
         {"main_button (mp3cut).mp3", "wrongold.mp3", "Play Area BK Sound 2.mp3"})
        addOnce(names.sounds, sound);
    return names;
}
