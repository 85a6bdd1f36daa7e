// SPDX-License-Identifier: GPL-3.0-or-later
// The level table: its parsing, its shape, and the tool-bar names with their exceptions.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/play/LevelContent.h"

namespace {

// Puts LevelContent's table to the test from raw text to parsed rows to the bar and asset names
// made from them. The parsing tests use a generated table: tableOf builds one whose values can be
// worked out from the level and object number, and replaceLine spoils one line of it, so that a
// refusal can be traced to that line. The other tests ask LevelContent for its own text, rows and
// names. The tests share no state, so they can run in any order.
std::string readFile(const std::string& path) {
    // Binary mode keeps the line ends as stored, which a byte for byte comparison needs on
    // Windows.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A good two-level table to break one line at a time (the real one needs twelve).
std::string tableOf(int levels) {
    std::string text = "# level\ttheme\tobject\tx\ty\tpicture bar\tshadow bar\tshown as\n";
    for (int level = 1; level <= levels; ++level) {
        for (int k = 1; k <= LevelContent::kObjectCount; ++k) {
            const std::string name = "Thing " + std::to_string(k);
            // Only object 3 gets the optional eighth field; the other rows stop after seven, so
            // one table covers both forms.
            text += std::to_string(level) + "\tTheme " + std::to_string(level) + "\t" + name +
                    "\t" + std::to_string(10 * k) + "\t" + std::to_string(20 * k) + "\tB_" + name +
                    "\tI_" + name + (k == 3 ? "\tThing three" : "") + "\n";
        }
    }
    return text;
}

// Lines count from 1, and the line must exist. The text comes in by value, so the caller's string
// stays whole, and the old line end is kept, so the lines after it keep their numbers.
std::string replaceLine(std::string text, int line, const std::string& with) {
    size_t start = 0;
    for (int k = 1; k < line; ++k) start = text.find('\n', start) + 1;
    const size_t end = text.find('\n', start);
    return text.replace(start, end - start, with);
}

TEST(LevelContent, TheBuiltInTableIsTheAssetsFile) {
    const std::string onDisk = readFile(std::string(QUENNET_SOURCE_ASSETS) + "/levels.tsv");
    // readFile gives an empty string when the file cannot be opened, so this tells a missing file
    // from a table that differs.
    ASSERT_FALSE(onDisk.empty());
    EXPECT_EQ(LevelContent::tableText(), onDisk);
}

TEST(LevelContent, EveryLevelHasTenDifferentObjectsOnTheGrid) {
    std::set<std::string> themes;
    for (int level = 1; level <= LevelContent::kLevelCount; ++level) {
        const LevelRow* row = LevelContent::row(level);
        // The row is dereferenced below, so a null one has to end the test here.
        ASSERT_NE(row, nullptr) << level;
        EXPECT_EQ(row->number, level);
        EXPECT_EQ(LevelContent::theme(level), row->theme);
        themes.insert(row->theme);
        ASSERT_EQ(row->objects.size(), size_t(LevelContent::kObjectCount)) << level;
        std::set<std::string> names;
        for (const LevelObject& object : row->objects) {
            names.insert(object.name);
            // The bounds are strict: a position on 0, or on 1024 across or 768 up, fails.
            EXPECT_GT(object.x, 0) << object.name;
            EXPECT_LT(object.x, 1024) << object.name;
            EXPECT_GT(object.y, 0) << object.name;
            EXPECT_LT(object.y, 768) << object.name;
        }
        // The set drops repeats, so a name used twice would leave 9 names for 10 objects.
        EXPECT_EQ(names.size(), row->objects.size()) << "level " << level;
    }
    EXPECT_EQ(themes.size(), size_t(LevelContent::kLevelCount)) << "one theme per level";
    // A level outside the table has an empty theme, where row() gives null.
    EXPECT_EQ(LevelContent::theme(0), "");
}

TEST(LevelContent, ATableReadsBackAsWritten) {
    std::string text = tableOf(LevelContent::kLevelCount);
    std::vector<LevelRow> rows;
    std::string error;
    ASSERT_TRUE(LevelContent::parse(text, rows, error)) << error;
    ASSERT_EQ(rows.size(), size_t(LevelContent::kLevelCount));
    // The indices count from 0: rows[1] is level 2 and objects[2] its Thing 3, written with x = 10
    // * 3 and y = 20 * 3.
    const LevelObject& third = rows[1].objects[2];
    EXPECT_EQ(rows[1].theme, "Theme 2");
    EXPECT_EQ(third.name, "Thing 3");
    EXPECT_EQ(third.x, 30);
    EXPECT_EQ(third.y, 60);
    EXPECT_EQ(third.pictureBar, "B_Thing 3");
    EXPECT_EQ(third.shadowBar, "I_Thing 3");
    EXPECT_EQ(third.shownAs, "Thing three");
    EXPECT_EQ(rows[1].objects[3].shownAs, "Thing 4") << "no \"shown as\": the name";
    // Windows line ends read the same.
    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::vector<LevelRow> again;
    ASSERT_TRUE(LevelContent::parse(crlf, again, error)) << error;
    // "Shown as" is the last field of its line, so a carriage return left on by the parser would
    // show up here.
    EXPECT_EQ(again[1].objects[2].shownAs, "Thing three");
}

// One spoiled table: the fault's name for the failure trace, and the line to swap. The new text
// has no line end, as replaceLine keeps the old one.
struct BadTable {
    const char* fault;
    int line;  // replaced (the header is line 1, level 1's objects lines 2..11)
    const char* with;
};

TEST(LevelContent, ADamagedTableIsRefusedNamingTheLine) {
    const BadTable cases[] = {
        {"too few fields", 4, "1\tTheme 1\tThing 3\t30\t60\tB_Thing 3"},
        {"too many fields", 4, "1\tTheme 1\tThing 3\t30\t60\tB_Thing 3\tI_Thing 3\tx\ty"},
        {"level not a number", 4, "one\tTheme 1\tThing 3\t30\t60\tB_Thing 3\tI_Thing 3"},
        {"level beyond the count", 12, "13\tTheme 1\tThing 1\t30\t60\tB_a\tI_a"},
        {"level out of order", 12, "3\tTheme 3\tThing 1\t10\t20\tB_Thing 1\tI_Thing 1"},
        {"position off the grid", 4, "1\tTheme 1\tThing 3\t3000\t60\tB_Thing 3\tI_Thing 3"},
        {"position not a number", 4, "1\tTheme 1\tThing 3\t30x\t60\tB_Thing 3\tI_Thing 3"},
        {"empty bar name", 4, "1\tTheme 1\tThing 3\t30\t60\t\tI_Thing 3"},
        {"two themes in a level", 4, "1\tOther\tThing 3\t30\t60\tB_Thing 3\tI_Thing 3"},
        {"an object twice", 4, "1\tTheme 1\tThing 1\t30\t60\tB_Thing 3\tI_Thing 3"},
        {"an eleventh object", 12, "1\tTheme 1\tThing 11\t30\t60\tB_a\tI_a"},
    };
    for (const BadTable& c : cases) {
        SCOPED_TRACE(c.fault);
        std::vector<LevelRow> rows;
        std::string error;
        EXPECT_FALSE(LevelContent::parse(
            replaceLine(tableOf(LevelContent::kLevelCount), c.line, c.with), rows, error));
        EXPECT_TRUE(rows.empty());
        // Searching backwards from position 0 can only match at the very start, so this asks
        // whether the message begins with "line ".
        EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
    }
    // Whole levels or objects missing are found at the end.
    std::vector<LevelRow> rows;
    std::string error;
    // Each line of this shorter table is well formed; only the count of levels is wrong, so the
    // message speaks of levels and not of a line.
    EXPECT_FALSE(LevelContent::parse(tableOf(LevelContent::kLevelCount - 1), rows, error));
    EXPECT_NE(error.find("levels"), std::string::npos) << error;
    // A line starting with # is skipped like the header, which leaves level 1 with 9 of its 10
    // objects.
    EXPECT_FALSE(LevelContent::parse(
        replaceLine(tableOf(LevelContent::kLevelCount), 4, "# removed"), rows, error));
    EXPECT_NE(error.find("has 9 objects"), std::string::npos) << error;
    EXPECT_FALSE(LevelContent::parse("", rows, error));
}

// Levels count from 1, so 0 and the count plus one are the nearest numbers outside the table.
TEST(LevelContent, NoRowOutsideTheLevels) {
    EXPECT_EQ(LevelContent::row(0), nullptr);
    EXPECT_EQ(LevelContent::row(LevelContent::kLevelCount + 1), nullptr);
    EXPECT_EQ(LevelContent::row(-1), nullptr);
}

struct BarCase {
    int level;
    const char* object;
    const char* pictures;  // "B_" name
    const char* shadows;   // "I_" name
};

TEST(LevelContent, BarNamesFollowTheRulesAndTheirExceptions) {
    // By the rule, the picture name is "B_" and the object's name in lower case, and the shadow
    // name is "I_" and the name as it stands. Level 5's Orange and level 9's Bag keep their
    // capital, and Ecllipse is spelled differently in its bar files. Green apple, Book and Circle
    // show that their neighbours' exceptions do not spread to the whole level.
    const BarCase cases[] = {
        {1, "Bear", "B_Bear", "I_Bear"},  // levels 1 and 3 keep the case
        {3, "Black", "B_Black", "I_Black"},
        {3, "Orange", "B_Orange", "I_Orange"},
        {2, "Crow", "B_crow", "I_Crow"},                    // the others are lower case
        {4, "Cell Phone", "B_cell phone", "I_Cell Phone"},  // blanks stay
        {6, "French fries", "B_french fries", "I_French fries"},
        {5, "Orange", "B_Orange", "I_Orange"},  // exceptions
        {5, "Green apple", "B_green apple", "I_Green apple"},
        {9, "Bag", "B_Bag", "I_Bag"},
        {9, "Book", "B_book", "I_Book"},
        {10, "Ecllipse", "B_ellipse", "I_Ellipse"},
        {10, "Circle", "B_circle", "I_Circle"},
        {12, "School bus", "B_school bus", "I_School bus"},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(std::string(c.object) + " of level " + std::to_string(c.level));
        EXPECT_EQ(LevelContent::pictureBarName(c.level, c.object), c.pictures);
        EXPECT_EQ(LevelContent::shadowBarName(c.level, c.object), c.shadows);
        // barName has to agree with the two direct calls, as it picks between them by the way of
        // playing.
        EXPECT_EQ(LevelContent::barName(c.level, c.object, WayOfPlaying::Pictures), c.pictures);
        EXPECT_EQ(LevelContent::barName(c.level, c.object, WayOfPlaying::Shadows), c.shadows);
        // Reading mode and any other stored value show the name itself.
        for (int stored : {3, 0, 7, -1})
            EXPECT_EQ(LevelContent::barName(c.level, c.object, GameShape::wayFromStored(stored)),
                      c.object);
    }
}

TEST(LevelContent, AssetListHoldsEveryPictureAPlayScreenCanAskFor) {
    const PlayAssetNames names = LevelContent::assetNames();
    // The set serves twice: its size shows up a file listed twice, and the checks below look names
    // up in it.
    const std::set<std::string> pictures(names.pictures.begin(), names.pictures.end());
    EXPECT_EQ(pictures.size(), names.pictures.size()) << "listed once each";
    for (int level = 1; level <= LevelContent::kLevelCount; ++level) {
        for (const LevelObject& object : LevelContent::row(level)->objects) {
            for (const std::string& file :
                 {object.name + ".png", LevelContent::pictureBarName(level, object.name) + ".png",
                  LevelContent::shadowBarName(level, object.name) + ".png"})
                EXPECT_EQ(pictures.count(file), 1u) << file;
        }
    }
    for (const char* file : {"FWP.jpg", "Animal_SFS_BG.jpg", "Reading recognition.jpg",
                             "Bottom button.png", "Text_Bk.png", "LabelBk.png", "Back.png",
                             "Black-ipadhd.png", "Font-ipad.png", "abc off.png", "Voice on.png"})
        EXPECT_EQ(pictures.count(file), 1u) << file;
    // Level 3's colour and level 5's fruit share the three Orange files.
    EXPECT_EQ(pictures.count("B_orange.png"), 0u);
    // The vectors are compared whole, so an added font or another order fails too.
    EXPECT_EQ(names.fonts,
              (std::vector<std::string>{"AmericanTypewriter-Bold", "SWEETASCANDY.TTF"}));
    // Three effects, and one spoken name per object name (Orange is in two levels).
    const std::set<std::string> sounds(names.sounds.begin(), names.sounds.end());
    EXPECT_EQ(sounds.size(), names.sounds.size()) << "listed once each";
    // With 12 levels of 10 objects this is 3 + 120 - 1 = 122; the one taken off is the second
    // Orange.
    EXPECT_EQ(names.sounds.size(),
              3u + size_t(LevelContent::kLevelCount * LevelContent::kObjectCount) - 1u);
    // Spoken names use the object's name unchanged, so Ecllipse keeps here the spelling that its
    // bar names drop.
    for (const char* file : {"wrongold.mp3", "Say_Orange.mp3", "Say_Cell Phone.mp3",
                             "Say_Ecllipse.mp3", "Say_School bus.mp3"})
        EXPECT_EQ(sounds.count(file), 1u) << file;
}

}  // namespace
