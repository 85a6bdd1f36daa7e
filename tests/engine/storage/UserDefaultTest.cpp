// SPDX-License-Identifier: GPL-3.0-or-later
// The settings store: defaults, durability of each write, restarts, damaged files and
// directories that cannot be written.
#include "engine/storage/UserDefault.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "game/app/GameIdentity.h"

namespace fs = std::filesystem;
using engine::FileUtils;
using engine::UserDefault;

namespace {

// A file that is missing or cannot be opened reads as an empty string, the same as an empty file,
// so tests that care about the difference check fs::exists as well.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Binary mode and a std::string keep NUL bytes and line ends exactly as given, which the
// damaged-file cases depend on.
void writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

// Every test works on the one shared store, pointed at a fresh folder, with all log lines
// collected in log_. A "restart" is played by reload(), which drops the values in memory and reads
// the file again.
class UserDefaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/quennet-userdefault-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // Installed before the store is touched, so that messages from the first reload() are
        // collected too. The lambda captures this fixture, so TearDown must replace it before the
        // fixture is destroyed.
        previousSink_ =
            engine::setLogSink([this](const std::string& line) { log_.push_back(line); });
        GameIdentity::use();  // the files the program stores (header "quennet-settings 1")
        FileUtils::shared().setWritablePath(dir_);
        // Must follow setWritablePath, because the store takes up a new folder only on reload.
        // Reading the empty folder also clears the keys left by the previous test.
        store().reload();
    }

    void TearDown() override {
        engine::setLogSink(previousSink_);
        // Write permission on the folder is needed to delete what is in it.
        chmod(dir_.c_str(), 0755);
        fs::remove_all(dir_);
        FileUtils::shared().reset();
    }

    static UserDefault& store() { return UserDefault::shared(); }
    std::string settingsFile() const { return dir_ + "/" + UserDefault::kFileName; }
    // Names of the set-aside copies ("UserDefault.txt.damaged-<time>[-n]").
    std::vector<std::string> damagedCopies() const {
        std::vector<std::string> names;
        const std::string prefix = std::string(UserDefault::kFileName) + ".damaged-";
        // The iterator promises no order, so callers either expect a single name or sort what they
        // gather.
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0)
                names.push_back(name);
        }
        return names;
    }
    int logCount(const std::string& text) const {
        int n = 0;
        for (const std::string& line : log_) {
            // Adds 0 or 1 for each line, so a line that holds the text twice still counts once.
            n += line.find(text) != std::string::npos;
        }
        return n;
    }

    // Has no trailing slash, so paths built from it add their own.
    std::string dir_;
    std::vector<std::string> log_;
    engine::LogSink previousSink_;
};

TEST_F(UserDefaultTest, NeverWrittenKeysReadAsTypeDefaults) {
    EXPECT_FALSE(store().getBoolForKey("SoundOn"));
    EXPECT_EQ(store().getIntegerForKey("LevelNumberOfGame"), 0);
    EXPECT_EQ(store().getStringForKey("LevelNAme"), "");
    EXPECT_FALSE(fs::exists(settingsFile())) << "reading alone must not create the file";
    EXPECT_TRUE(log_.empty());
}

TEST_F(UserDefaultTest, EveryValueSurvivesARestartWithoutFlush) {
    // Tab separates the fields and newline the lines of the file, and backslash starts an escape,
    // so each must survive in a value. "\\n" is a backslash and the letter n, which must not come
    // back as a newline. The NUL case gives its length, 3 + 1 + 6 = 10, because a plain literal
    // would stop at the NUL.
    const std::vector<std::string> strings = {
        "",
        "Animal",
        "two\nlines",
        "tab\there",
        "back\\slash",
        "\\n",
        "cr\r\nlf",
        "trailing\\",
        std::string("nul\0inside", 10),
        "\xC3\xA9t\xC3\xA9",
        "  blanks  ",
    };
    for (size_t i = 0; i < strings.size(); ++i) {
        store().setStringForKey("s" + std::to_string(i), strings[i]);
    }
    // Both ends of the int range have to pass the range check that a damaged file's integer fails.
    const std::vector<int> integers = {0, 1, -1, 7, INT_MAX, INT_MIN};
    for (size_t i = 0; i < integers.size(); ++i) {
        store().setIntegerForKey("i" + std::to_string(i), integers[i]);
    }
    store().setBoolForKey("on", true);
    store().setBoolForKey("off", false);
    // Keys share a line with their value, so separators and backslashes in a key need the same
    // escaping.
    store().setStringForKey("key\twith\nodd\\chars", "v");

    store().reload();  // a restart: only what reached the disk remains

    for (size_t i = 0; i < strings.size(); ++i) {
        EXPECT_EQ(store().getStringForKey("s" + std::to_string(i)), strings[i]) << "string " << i;
    }
    for (size_t i = 0; i < integers.size(); ++i) {
        EXPECT_EQ(store().getIntegerForKey("i" + std::to_string(i)), integers[i]);
    }
    EXPECT_TRUE(store().getBoolForKey("on"));
    EXPECT_FALSE(store().getBoolForKey("off"));
    EXPECT_EQ(store().getStringForKey("key\twith\nodd\\chars"), "v");
    EXPECT_TRUE(log_.empty());
}

TEST_F(UserDefaultTest, EachWriteIsOnDiskAtOnceAndLeavesNoTemporaryFile) {
    store().setIntegerForKey("WrongObject", 3);
    // Read with no flush() in between: the setter itself must have written the file.
    std::string afterFirst = readFile(settingsFile());
    store().setIntegerForKey("WrongObject", 4);
    std::string afterSecond = readFile(settingsFile());
    EXPECT_NE(afterFirst, afterSecond);

    // What is on disk now, copied elsewhere, is a complete store by itself.
    std::string other = dir_ + "/copy";
    fs::create_directories(other);
    fs::copy_file(settingsFile(), other + "/" + UserDefault::kFileName);
    // Loading the copy from another folder shows that the file needs nothing beside it, neither a
    // second file nor values still in memory.
    FileUtils::shared().setWritablePath(other);
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("WrongObject"), 4);

    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified. After sorting, a leftover temporary would show up as a third
    // name.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"UserDefault.txt", "copy"}));
}

TEST_F(UserDefaultTest, WritingAnUnchangedValueDoesNotTouchTheFile) {
    store().setBoolForKey("LabelCheck", true);
    // Removes the file behind the store's back as a detector: if setting the same value again
    // wrote anything, the file would reappear.
    fs::remove(settingsFile());

    store().setBoolForKey("LabelCheck", true);
    EXPECT_FALSE(fs::exists(settingsFile()));

    // A real change writes the whole store and not just the changed key, so LabelCheck returns to
    // the disk along with SpellingCheck.
    store().setBoolForKey("SpellingCheck", true);
    store().reload();
    EXPECT_TRUE(store().getBoolForKey("LabelCheck"));
    EXPECT_TRUE(store().getBoolForKey("SpellingCheck"));
}

// A key holds one value with one type. Once the string has replaced the integer, reading it as an
// integer gives the default 0, although the text "5" looks like a number.
TEST_F(UserDefaultTest, ANewTypeForAKeyReplacesTheOldValue) {
    store().setIntegerForKey("k", 5);
    store().setStringForKey("k", "5");
    store().reload();
    EXPECT_EQ(store().getStringForKey("k"), "5");
    EXPECT_EQ(store().getIntegerForKey("k"), 0);
}

TEST_F(UserDefaultTest, ADamagedFileIsSetAsideAndTheStoreStartsEmpty) {
    const std::string header = "quennet-settings 1\n";
    // Each entry is a type letter, a key and a value separated by tabs. The last line gives the
    // number of entries, here 1, which is how a file cut at a line end is recognised.
    const std::string good = header + "b\tSoundOn\t1\nend\t1\n";
    ASSERT_NO_FATAL_FAILURE(writeFile(settingsFile(), good));
    store().reload();
    // Without this check the cases below could pass for the wrong reason, for instance if the
    // header itself were refused.
    ASSERT_TRUE(store().getBoolForKey("SoundOn")) << "the reference file must parse";

    struct Case {
        const char* what;
        std::string content;
    };
    // Where possible only one thing is wrong. "key twice" gives the correct count of 2, so only
    // the repetition can condemn it; "cut at a line end" has only whole lines and lacks just the
    // end line. The binary case gives its length, 3 + 8 = 11, because it starts with a NUL.
    const std::vector<Case> cases = {
        {"empty file", ""},
        {"wrong header", "settings 2\nb\tSoundOn\t1\nend\t1\n"},
        {"cut inside a line", header + "b\tSoundOn\t1\nend\t"},
        {"cut at a line end", header + "b\tSoundOn\t1\n"},
        {"count does not match", header + "b\tSoundOn\t1\nend\t2\n"},
        {"line without fields", header + "SoundOn\nend\t1\n"},
        {"unknown type", header + "x\tSoundOn\t1\nend\t1\n"},
        {"bad escape", header + "s\tSoundOn\ta\\qb\nend\t1\n"},
        {"boolean not 0 or 1", header + "b\tSoundOn\ttrue\nend\t1\n"},
        {"integer out of range", header + "i\tSoundOn\t99999999999\nend\t1\n"},
        {"integer with junk", header + "i\tSoundOn\t12ab\nend\t1\n"},
        {"key twice", header + "b\tSoundOn\t1\nb\tSoundOn\t0\nend\t2\n"},
        {"text after the end", header + "b\tSoundOn\t1\nend\t1\nb\tLabelCheck\t1\n"},
        {"binary junk", std::string("\x00\xff\x12garbage\n", 11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(settingsFile(), c.content);
        // Copies from the previous case are removed so that exactly one is expected below.
        for (const std::string& name : damagedCopies()) fs::remove(dir_ + "/" + name);
        log_.clear();

        store().reload();

        // Several cases hold a valid SoundOn entry before the fault, so this also shows that
        // nothing read up to the fault is kept.
        EXPECT_FALSE(store().getBoolForKey("SoundOn"));
        EXPECT_EQ(log_.size(), 1u);
        EXPECT_EQ(logCount("damaged"), 1);
        EXPECT_FALSE(fs::exists(settingsFile()));
        const std::vector<std::string> kept = damagedCopies();
        ASSERT_EQ(kept.size(), 1u);
        // The copy must hold the damaged bytes unchanged, so that nothing the user had is lost.
        EXPECT_EQ(readFile(dir_ + "/" + kept[0]), c.content);

        // The store works again at once.
        store().setBoolForKey("LabelCheck", true);
        store().reload();
        EXPECT_TRUE(store().getBoolForKey("LabelCheck"));
        // Still the one line from the damaged start: the file just written is read back without
        // complaint.
        EXPECT_EQ(log_.size(), 1u);
    }
}

// Root ignores permission bits, so a read-only directory only fails for other users; a path
// under a regular file fails for everyone.
enum class Blocker { PathUnderAFile, ReadOnlyDirectory };

// Runs each test once per way of blocking writes. Tests call makeUnwritable() first and skip when
// it returns false.
class UnwritableStoreTest : public UserDefaultTest, public ::testing::WithParamInterface<Blocker> {
  protected:
    // Points the store at a directory it cannot write; returns false when not possible here.
    bool makeUnwritable() {
        if (GetParam() == Blocker::ReadOnlyDirectory) {
            if (geteuid() == 0) {
                return false;
            }
            // The folder exists and can be read, but its mode 0555 lets no new file be created in
            // it.
            target_ = dir_ + "/readonly";
            fs::create_directories(target_);
            chmod(target_.c_str(), 0555);
        } else {
            // Puts a regular file where the parent folder would have to be, so target_ cannot be
            // created.
            writeFile(dir_ + "/blocker", "a file where a folder should be");
            target_ = dir_ + "/blocker/data";
        }
        FileUtils::shared().setWritablePath(target_);
        // Moves the store to the blocked folder. The log is cleared afterwards, so the tests count
        // only what their own writes report.
        store().reload();
        log_.clear();
        return true;
    }
    // Makes the same path writable again.
    void makeWritable() {
        if (GetParam() == Blocker::ReadOnlyDirectory) {
            chmod(target_.c_str(), 0755);
        } else {
            // The file has to go before a folder of the same name can be made.
            fs::remove(dir_ + "/blocker");
            fs::create_directories(target_);
        }
    }
    void TearDown() override {
        // target_ is empty when the test was skipped. Otherwise its permissions come back before
        // the base class deletes the tree; where the path does not exist, chmod merely fails and
        // its result is not needed.
        if (!target_.empty()) {
            chmod(target_.c_str(), 0755);
        }
        UserDefaultTest::TearDown();
    }

    std::string target_;
};

TEST_P(UnwritableStoreTest, LogsOnceAndKeepsValuesInMemory) {
    if (!makeUnwritable()) {
        GTEST_SKIP() << "running as root: permission bits do not stop writes";
    }
    store().setBoolForKey("SoundOn", true);
    store().setIntegerForKey("LevelNumberOfGame", 12);
    store().setStringForKey("LevelNAme", "Animal");
    store().flush();
    // Changes a value after several failed writes, to show that the memory still follows each call
    // and does not freeze at the first failure.
    store().setBoolForKey("SoundOn", false);

    // Four setters and a flush could not be written, yet only one line is expected, so a full or
    // locked disk does not flood the log.
    EXPECT_EQ(log_.size(), 1u);
    EXPECT_EQ(logCount("cannot write"), 1);
    EXPECT_FALSE(store().getBoolForKey("SoundOn"));
    EXPECT_EQ(store().getIntegerForKey("LevelNumberOfGame"), 12);
    EXPECT_EQ(store().getStringForKey("LevelNAme"), "Animal");
}

TEST_P(UnwritableStoreTest, FlushWritesWhatAnEarlierWriteCouldNot) {
    if (!makeUnwritable()) {
        GTEST_SKIP() << "running as root: permission bits do not stop writes";
    }
    // This write fails and leaves the value only in memory.
    store().setStringForKey("LevelNAme", "Ocean");
    makeWritable();
    // No value changes between the failed write and this call, so flush() has to remember that
    // something is still unwritten. The reload() after it drops the memory, so "Ocean" can only
    // come from the disk.
    store().flush();
    store().reload();
    EXPECT_EQ(store().getStringForKey("LevelNAme"), "Ocean");
}

INSTANTIATE_TEST_SUITE_P(Blockers, UnwritableStoreTest,
                         ::testing::Values(Blocker::PathUnderAFile, Blocker::ReadOnlyDirectory),
                         [](const ::testing::TestParamInfo<Blocker>& info) {
                             // Gives the instances readable names; by default they would be
                             // numbered. Test names may hold only letters, digits and underscores.
                             return info.param == Blocker::PathUnderAFile ? "PathUnderAFile"
                                                                          : "ReadOnlyDirectory";
                         });

TEST_F(UserDefaultTest, ReloadFollowsTheWritableDirectory) {
    store().setStringForKey("LevelNAme", "first");
    std::string second = dir_ + "/second";
    // Changing the folder alone does not move the store; the reload() below makes it read and
    // write there.
    FileUtils::shared().setWritablePath(second);
    store().reload();
    EXPECT_EQ(store().getStringForKey("LevelNAme"), "");
    EXPECT_EQ(store().getFilePath(), second + "/" + UserDefault::kFileName);
    store().setStringForKey("LevelNAme", "second");

    FileUtils::shared().setWritablePath(dir_);
    store().reload();
    // The value written in the second folder must not have reached the first folder's file.
    EXPECT_EQ(store().getStringForKey("LevelNAme"), "first");
}

TEST_F(UserDefaultTest, ASettingsFileThatIsAFolderIsSurvived) {
    // A folder with the settings file's own name can be neither read as settings nor replaced by a
    // regular file through a rename.
    fs::create_directories(settingsFile());
    store().reload();
    store().setBoolForKey("SoundOn", true);
    store().setBoolForKey("LabelCheck", true);
    EXPECT_TRUE(store().getBoolForKey("SoundOn"));
    EXPECT_EQ(logCount("cannot write"), 1);
    // Besides the single "cannot write" line, reload() may report the folder once itself.
    EXPECT_LE(log_.size(), 2u);
}

// Something other than our own regular file where the settings file or its temporary should
// be: nothing outside the folder is read without bound, written or created, the start does
// not hang, and the thing is set aside under a name of its own.
struct SpecialFileCase {
    const char* what;
    // Plants the thing; `outside` is a folder beside the data folder.
    void (*plant)(const std::string& settings, const std::string& outside);
    bool setAside;  // the settings file's place is cleared with a log line
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the type's namespace. Otherwise the raw bytes of the struct would be printed.
void PrintTo(const SpecialFileCase& c, std::ostream* out) {
    *out << c.what;
}

class SpecialSettingsFileTest : public UserDefaultTest,
                                public ::testing::WithParamInterface<SpecialFileCase> {};

TEST_P(SpecialSettingsFileTest, NothingOutsideIsTouchedAndTheStoreWorks) {
    const SpecialFileCase& c = GetParam();
    // Lies beside dir_ and not in it, so TearDown does not delete it and the test removes it at
    // its end.
    const std::string outside = dir_ + "-outside";
    fs::create_directories(outside);
    const std::string victim = outside + "/victim.txt";
    writeFile(victim, "not the game's\n");
    c.plant(settingsFile(), outside);
    log_.clear();

    store().reload();  // must return: a FIFO or /dev/zero would block or never end
    EXPECT_FALSE(store().getBoolForKey("SoundOn"));
    // Writing is the second half of the check: a store that opened a planted link for writing
    // would overwrite the victim or create created.txt.
    store().setBoolForKey("SoundOn", true);
    store().reload();
    EXPECT_TRUE(store().getBoolForKey("SoundOn")) << "the store works at once";

    EXPECT_EQ(readFile(victim), "not the game's\n");
    EXPECT_FALSE(fs::exists(outside + "/created.txt")) << "a dangling link was written through";
    struct stat info;
    // lstat looks at the entry itself. stat would follow a link to the victim and report a regular
    // file, hiding that the link was still there.
    ASSERT_EQ(lstat(settingsFile().c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode)) << "the new settings file is a file of our own";
    // The copies are found by name alone, so a FIFO or a dangling link that was set aside counts
    // as well.
    EXPECT_EQ(damagedCopies().size(), c.setAside ? 1u : 0u);
    EXPECT_EQ(logCount("set aside"), c.setAside ? 1 : 0);
    // Looks for ".tmp-" with the dash: the links planted as "UserDefault.txt.tmp" may stay, while
    // temporaries named after a process may not.
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
            << "temporary left behind";
    fs::remove_all(outside);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpecialSettingsFileTest,
    ::testing::Values(SpecialFileCase{"SymlinkToAFileOutside",
                                      [](const std::string& settings, const std::string& outside) {
                                          fs::create_symlink(outside + "/victim.txt", settings);
                                      },
                                      true},
                      SpecialFileCase{"DanglingSymlink",
                                      [](const std::string& settings, const std::string& outside) {
                                          // The target does not exist; opening the link for
                                          // writing would create it outside the data folder.
                                          fs::create_symlink(outside + "/created.txt", settings);
                                      },
                                      true},
                      SpecialFileCase{"SymlinkToDevZero",
                                      [](const std::string& settings, const std::string&) {
                                          fs::create_symlink("/dev/zero", settings);
                                      },
                                      true},
                      SpecialFileCase{"Fifo",
                                      [](const std::string& settings, const std::string&) {
                                          // A fatal assertion returns without a value, so it can
                                          // be used here only because the lambda returns void.
                                          ASSERT_EQ(mkfifo(settings.c_str(), 0644), 0);
                                      },
                                      true},
                      SpecialFileCase{"TemporaryIsASymlinkToAFileOutside",
                                      [](const std::string& settings, const std::string& outside) {
                                          // Planted under the plain ".tmp" name, so a store that
                                          // wrote its temporary there would write through the
                                          // link. The settings file's own place stays empty, hence
                                          // nothing to set aside.
                                          fs::create_symlink(outside + "/victim.txt",
                                                             settings + ".tmp");
                                      },
                                      false},
                      SpecialFileCase{"TemporaryIsADanglingSymlink",
                                      [](const std::string& settings, const std::string& outside) {
                                          fs::create_symlink(outside + "/created.txt",
                                                             settings + ".tmp");
                                      },
                                      false}),
    [](const ::testing::TestParamInfo<SpecialFileCase>& info) {
        return std::string(info.param.what);
    });

TEST_F(UserDefaultTest, ALargerFileThanSettingsEverNeedIsSetAsideUnread) {
    // Valid in form, so only its size tells it apart.
    std::string content = "quennet-settings 1\ns\tLevelNAme\t";
    // One value of 6 MiB. The entry, the count and the header are all correct, so a refusal can
    // only come from the size.
    content += std::string(6 * 1024 * 1024, 'x');
    content += "\nend\t1\n";
    writeFile(settingsFile(), content);
    log_.clear();
    store().reload();
    EXPECT_EQ(store().getStringForKey("LevelNAme"), "");
    EXPECT_EQ(logCount("is too large; set aside"), 1);
    ASSERT_EQ(damagedCopies().size(), 1u);
    // The file must be moved aside whole, not cut to the size limit.
    EXPECT_EQ(fs::file_size(dir_ + "/" + damagedCopies()[0]), content.size());
}

TEST_F(UserDefaultTest, EachDamagedStartKeepsItsOwnCopy) {
    // Two starts in quick succession may get the same time in the name of their copy; the second
    // must then take another name and not replace the first.
    for (const char* content : {"first damaged\n", "second damaged\n"}) {
        writeFile(settingsFile(), content);
        store().reload();
    }
    std::vector<std::string> kept;
    // Compares the contents, sorted, because neither the names nor their order in the folder are
    // fixed.
    for (const std::string& name : damagedCopies()) kept.push_back(readFile(dir_ + "/" + name));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first damaged\n", "second damaged\n"}));
}

}  // namespace

// Another writer's copy (a second browser tab) -----------------------------------------------

class MergeTest : public UserDefaultTest {
  protected:
    // The file as another writer leaves it after `change`, starting from this store's file.
    std::string theirCopy(const std::function<void()>& change) {
        // There is only one shared store, so it plays the other writer too: it is pointed at a
        // folder of its own, changed there, and then brought back.
        const std::string other = dir_ + "/other";
        fs::create_directory(other);
        // Without a file here, the other writer starts empty as well.
        if (fs::exists(settingsFile()))
            fs::copy_file(settingsFile(), other + "/" + UserDefault::kFileName,
                          fs::copy_options::overwrite_existing);
        FileUtils::shared().setWritablePath(other);
        store().reload();
        change();
        const std::string copy = readFile(other + "/" + UserDefault::kFileName);
        FileUtils::shared().setWritablePath(dir_);
        // Brings back this store's own values from its file. Nothing is lost by it, because each
        // setter has already written to the disk.
        store().reload();
        return copy;
    }
};

TEST_F(MergeTest, KeysChangedHereStayAndEveryOtherKeyTakesTheirs) {
    store().setBoolForKey("SoundOn", false);
    store().setBoolForKey("LabelCheck", true);
    store().setIntegerForKey("WrongObject", 3);
    store().setStringForKey("LevelNAme", "Farm");
    // The common starting point, read before either side changes anything. Comparing with it tells
    // which side changed a key.
    const std::string base = readFile(settingsFile());
    const std::string theirs = theirCopy([] {
        store().setBoolForKey("SoundOn", true);        // only they changed it
        store().setIntegerForKey("WrongObject", 5);    // both did: ours stays
        store().setBoolForKey("SpellingCheck", true);  // new there
        store().setStringForKey("LevelNAme", "Farm");  // unchanged
    });
    store().setBoolForKey("LabelCheck", false);
    store().setIntegerForKey("WrongObject", 7);
    store().setIntegerForKey("LevelNumberOfGame", 4);  // new here

    // WrongObject was 3 at the start, is 5 in their copy and 7 here, so 7 stays. SoundOn still has
    // its starting value here, so their true is taken. LevelNumberOfGame is in neither text and
    // counts as changed here.
    ASSERT_TRUE(store().mergeFrom(theirs, base));
    // The first pass checks the values in memory; the reload() at its end makes the second check
    // what the merge wrote to the file.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "in memory" : "after a restart");
        EXPECT_TRUE(store().getBoolForKey("SoundOn"));
        EXPECT_FALSE(store().getBoolForKey("LabelCheck"));
        EXPECT_EQ(store().getIntegerForKey("WrongObject"), 7);
        EXPECT_TRUE(store().getBoolForKey("SpellingCheck"));
        EXPECT_EQ(store().getStringForKey("LevelNAme"), "Farm");
        EXPECT_EQ(store().getIntegerForKey("LevelNumberOfGame"), 4);
        store().reload();
    }
    EXPECT_TRUE(log_.empty());
}

TEST_F(MergeTest, AKeyTheyNoLongerHaveGoesUnlessChangedHere) {
    store().setIntegerForKey("WrongObject", 3);
    store().setStringForKey("LevelNAme", "Farm");
    const std::string base = readFile(settingsFile());
    // Their store started empty (a damaged file set aside) and wrote one key.
    const std::string theirs = theirCopy([this] {
        // Removes the copy that theirCopy() has just made and reloads, so their file ends up
        // holding SoundOn alone.
        fs::remove(dir_ + "/other/" + UserDefault::kFileName);
        store().reload();
        store().setBoolForKey("SoundOn", true);
    });
    store().setStringForKey("LevelNAme", "Sea");
    // WrongObject is 3 both at the start and here but absent from their copy, so it is removed and
    // reads as 0. LevelNAme went from "Farm" to "Sea" here, so its absence there does not matter.
    ASSERT_TRUE(store().mergeFrom(theirs, base));
    EXPECT_EQ(store().getIntegerForKey("WrongObject"), 0) << "gone there, unchanged here";
    EXPECT_EQ(store().getStringForKey("LevelNAme"), "Sea");
    EXPECT_TRUE(store().getBoolForKey("SoundOn"));
}

TEST_F(MergeTest, WithoutAFileWhenReadEveryKeyHereWasChangedHere) {
    const std::string theirs = theirCopy([] {
        store().setBoolForKey("SoundOn", true);
        store().setIntegerForKey("WrongObject", 5);
    });
    store().setIntegerForKey("WrongObject", 2);
    // An empty base is accepted and means that no file existed. WrongObject then counts as changed
    // here and keeps 2 over their 5, while SoundOn, unknown here, is taken.
    ASSERT_TRUE(store().mergeFrom(theirs, ""));
    EXPECT_TRUE(store().getBoolForKey("SoundOn"));
    EXPECT_EQ(store().getIntegerForKey("WrongObject"), 2);
}

TEST_F(MergeTest, ACopyThatIsNotASettingsFileChangesNothing) {
    store().setIntegerForKey("WrongObject", 3);
    const std::string base = readFile(settingsFile());
    // Makes this store differ from the base, so a merge that went ahead by mistake would have
    // something to get wrong.
    store().setIntegerForKey("WrongObject", 4);
    const std::string before = readFile(settingsFile());
    const std::string sound = theirCopy([] { store().setBoolForKey("SoundOn", true); });
    // Cutting four characters from the valid copy turns its last line, "end", a tab, "2" and a
    // newline, into "en", like a file that was only partly written.
    for (const std::string& bad :
         {std::string("not settings\n"), sound.substr(0, sound.size() - 4), std::string()}) {
        EXPECT_FALSE(store().mergeFrom(bad, base));
        // An empty base is valid, so the empty case is replaced by "x" here to be a damaged one.
        // The good copy must be refused too, since without a base it is unknown who changed what.
        EXPECT_FALSE(store().mergeFrom(sound, bad.empty() ? "x" : bad)) << "a damaged base";
        EXPECT_EQ(readFile(settingsFile()), before);
        EXPECT_EQ(store().getIntegerForKey("WrongObject"), 4);
        // The good copy holds SoundOn as true, so false here shows that none of it was taken in
        // before the refusal.
        EXPECT_FALSE(store().getBoolForKey("SoundOn"));
    }
}
