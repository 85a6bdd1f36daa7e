// SPDX-License-Identifier: GPL-3.0-or-later
// Asset lookup along the search path, font names without extension, and the writable folder.
#include "engine/storage/FileUtils.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/AppIdentity.h"
#include "engine/base/Log.h"
#include "game/app/GameIdentity.h"

namespace fs = std::filesystem;
using engine::FileUtils;

namespace {

// Variables a test changes, put back as they were when it ends (set or not).
class SavedVariables {
  public:
    // Iterates over names_, not the parameter, which has been moved from by then. A null from
    // getenv is stored as nullopt, so a variable set to an empty text stays distinct from one that
    // is not set.
    explicit SavedVariables(std::vector<std::string> names) : names_(std::move(names)) {
        for (const std::string& name : names_) {
            const char* value = std::getenv(name.c_str());
            values_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    // Runs when the test body ends, also when an ASSERT returns early, and before the fixture's
    // TearDown, whose reset() then meets the original environment.
    ~SavedVariables() {
        for (size_t i = 0; i < names_.size(); ++i) {
            if (values_[i])
                setenv(names_[i].c_str(), values_[i]->c_str(), 1);
            else
                unsetenv(names_[i].c_str());
        }
    }

  private:
    std::vector<std::string> names_;
    // Same length and order as names_; nullopt at index i means names_[i] was not set.
    std::vector<std::optional<std::string>> values_;
};

// Gives each test two asset folders inside a fresh temporary folder and points the shared
// FileUtils at them. That instance outlives the test, so TearDown has to undo whatever a test set
// on it.
class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to
        // a literal.
        char pattern[] = "/tmp/quennet-fileutils-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        // The trailing slashes match the form in which FileUtils returns its folders, so the
        // expected results can be built by plain concatenation.
        first_ = root_ + "/first/";
        second_ = root_ + "/second/";
        touch(first_ + "both.png");
        touch(second_ + "both.png");
        touch(second_ + "only-second.png");
        touch(second_ + "sub/deep.png");
        // Lies beside the two asset folders, so "../outside.png" seen from either of them names a
        // file that really exists.
        touch(root_ + "/outside.png");
        GameIdentity::use();  // the folders the program uses
        files().setSearchPaths({first_, second_});
    }
    void TearDown() override {
        // Both variables go before reset(), so that defaults worked out afterwards cannot name the
        // folder that is about to be deleted.
        unsetenv("QUENNET_ASSETS");
        unsetenv("QUENNET_DATA_DIR");
        files().reset();
        fs::remove_all(root_);
    }

    static FileUtils& files() { return FileUtils::shared(); }
    // Makes the missing parent folders first, since opening an ofstream does not create them.
    static void touch(const std::string& path) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << "x";
    }

    std::string root_, first_, second_;
};

TEST_F(FileUtilsTest, NamesResolveAlongTheSearchPathInOrder) {
    struct Case {
        std::string name;
        std::string expected;
    };
    // An empty expected value means "not found". The climbing names would reach something real if
    // they were followed: from the second folder, "sub/../../outside.png" leads to outside.png in
    // the root, and "sub/.." to the second folder itself. An empty result therefore shows a
    // refusal and not a missing file.
    const std::vector<Case> cases = {
        {"both.png", first_ + "both.png"},
        {"only-second.png", second_ + "only-second.png"},
        {"sub/deep.png", second_ + "sub/deep.png"},
        {"missing.png", ""},
        {"", ""},
        {"sub", ""},  // a folder is not a file
        {root_ + "/outside.png", root_ + "/outside.png"},
        {root_ + "/nowhere.png", ""},
        // Names that climb out of the asset folders are refused even when the file exists.
        {"../outside.png", ""},
        {"sub/../../outside.png", ""},
        {"sub/..", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(files().fullPathForFilename(c.name), c.expected) << c.name;
        // The existence check has to agree with the lookup: true exactly where a path is expected.
        EXPECT_EQ(files().isFileExist(c.name), !c.expected.empty()) << c.name;
    }
}

// Here the two dots are only part of a longer component, so a check that merely searched the name
// for ".." would wrongly refuse both files.
TEST_F(FileUtilsTest, DotsThatAreNotAClimbAreOrdinaryNames) {
    touch(first_ + "..hidden.png");
    touch(first_ + "a..b/c.png");
    EXPECT_EQ(files().fullPathForFilename("..hidden.png"), first_ + "..hidden.png");
    EXPECT_EQ(files().fullPathForFilename("a..b/c.png"), first_ + "a..b/c.png");
}

TEST_F(FileUtilsTest, SearchPathsGetASlashAndNoDuplicates) {
    files().setSearchPaths({root_ + "/first", root_ + "/second"});
    // Already present once the slash is added to the form given above, so the list stays {first,
    // second}.
    files().addSearchPath(root_ + "/first/");
    files().addSearchPath(root_ + "/front", true);
    // Adding a known folder at the front moves it there: {front, first, second} becomes {second,
    // front, first}.
    files().addSearchPath(root_ + "/second", true);
    EXPECT_EQ(files().getSearchPaths(),
              (std::vector<std::string>{second_, root_ + "/front/", first_}));
    EXPECT_EQ(files().fullPathForFilename("both.png"), second_ + "both.png");
}

TEST_F(FileUtilsTest, FontNamesWithoutExtensionFindTheFontFile) {
    // The same font stands in both folders under different extensions: the bare name must give the
    // first folder's .ttf, while the name with .otf must still reach the second folder.
    touch(first_ + "AmericanTypewriter-Bold.ttf");
    touch(second_ + "AmericanTypewriter-Bold.otf");
    touch(second_ + "Rounded.otf");
    // On a case-sensitive file system this file is found only if the upper-case extension is tried
    // as well.
    touch(second_ + "SWEETASCANDY.TTF");
    touch(second_ + "Marker Felt.ttf");
    struct Case {
        std::string name;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"AmericanTypewriter-Bold", first_ + "AmericanTypewriter-Bold.ttf"},
        {"AmericanTypewriter-Bold.otf", second_ + "AmericanTypewriter-Bold.otf"},
        {"Rounded", second_ + "Rounded.otf"},
        {"SWEETASCANDY", second_ + "SWEETASCANDY.TTF"},
        {"Marker Felt", second_ + "Marker Felt.ttf"},
        {"Marker Felt.ttf", second_ + "Marker Felt.ttf"},
        {"NoSuchFont", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(files().fullPathForFont(c.name), c.expected) << c.name;
    }
}

TEST_F(FileUtilsTest, WritablePathEndsWithASlashAndIsCreated) {
    // None of the three levels data/a/b exists yet, so the whole chain has to be created.
    std::string nested = root_ + "/data/a/b";
    files().setWritablePath(nested);
    EXPECT_EQ(files().getWritablePath(), nested + "/");
    EXPECT_TRUE(fs::is_directory(nested));

    // A path that already ends with a slash must not get a second one.
    files().setWritablePath(root_ + "/data/");
    EXPECT_EQ(files().getWritablePath(), root_ + "/data/");
}

TEST_F(FileUtilsTest, DefaultsComeFromTheEnvironment) {
    std::string data = root_ + "/env-data";
    setenv("QUENNET_DATA_DIR", data.c_str(), 1);
    setenv("QUENNET_ASSETS", second_.c_str(), 1);
    // Drops the search paths from SetUp, so that the variables set above decide the folders.
    files().reset();

    EXPECT_EQ(files().getWritablePath(), data + "/");
    EXPECT_TRUE(fs::is_directory(data));
    // Fatal on purpose: front() and back() on an empty vector are undefined.
    ASSERT_FALSE(files().getSearchPaths().empty());
    // The folder from the variable comes first and the built-in assets last, so both.png below is
    // taken from the variable's folder. What lies between them is left open here.
    EXPECT_EQ(files().getSearchPaths().front(), second_);
    EXPECT_EQ(files().getSearchPaths().back(), std::string(QUENNET_SOURCE_ASSETS) + "/");
    EXPECT_EQ(files().fullPathForFilename("both.png"), second_ + "both.png");
}

// The folders follow the identity the host names: another program's variables, data folder
// and built-in assets, and none of the game's.
TEST_F(FileUtilsTest, AnotherIdentityNamesItsOwnFolders) {
    const std::string data = root_ + "/other-data";
    engine::AppIdentity other;
    other.organisation = "someone";
    other.name = "other";
    // The prefix is joined to the variable names: "OTHER_" gives OTHER_DATA_DIR and OTHER_ASSETS.
    other.envPrefix = "OTHER_";
    other.builtInAssetFolders = {first_};
    engine::AppIdentity::use(other);
    // A decoy: if the game's variable were still read, the writable path below would end in
    // game-data.
    setenv("QUENNET_DATA_DIR", (root_ + "/game-data").c_str(), 1);
    setenv("OTHER_DATA_DIR", data.c_str(), 1);
    setenv("OTHER_ASSETS", second_.c_str(), 1);
    files().reset();

    EXPECT_EQ(files().getWritablePath(), data + "/");
    ASSERT_FALSE(files().getSearchPaths().empty());
    EXPECT_EQ(files().getSearchPaths().front(), second_);
    EXPECT_EQ(files().getSearchPaths().back(), first_);
    for (const std::string& path : files().getSearchPaths()) {
        EXPECT_EQ(path.find("/share/quennet/"), std::string::npos) << path;
        EXPECT_NE(path, std::string(QUENNET_SOURCE_ASSETS) + "/");
    }

    // TearDown unsets only the QUENNET_ variables and leaves the identity alone, so this test puts
    // back its own changes before the reset() there.
    unsetenv("OTHER_DATA_DIR");
    unsetenv("OTHER_ASSETS");
    GameIdentity::use();
}

// A program started without HOME (a service, `env -i`) keeps its files in the account's own
// data folder, and says so; never silently in whatever the working directory is.
TEST_F(FileUtilsTest, WithoutHomeTheAccountsDataFolderIsUsedAndLogged) {
    // The result points to storage that a later password lookup may overwrite, hence the copy of
    // the folder name below.
    const struct passwd* account = getpwuid(getuid());
    if (!account || !account->pw_dir || account->pw_dir[0] != '/')
        GTEST_SKIP() << "this account has no home folder in the password database";
    const std::string accountHome = std::string(account->pw_dir);
    const SavedVariables saved({"HOME", "XDG_DATA_HOME"});
    unsetenv("HOME");
    unsetenv("XDG_DATA_HOME");
    std::vector<std::string> lines;
    // The sink holds a reference to the local lines, so it must be replaced before this test
    // returns. It is installed before reset() so that the message about the folder is caught.
    engine::LogSink previous =
        engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    const std::string cwdBefore = fs::current_path().string();
    files().reset();

    const std::string path = files().getWritablePath();

    // Put back before the first ASSERT, which could otherwise return with the sink still pointing
    // at a destroyed vector.
    engine::setLogSink(previous);
    // Adds a slash only where the home folder lacks one: "/root" gives "/root/.local/...", while
    // "/" gives "/.local/...".
    const std::string expected =
        accountHome + (accountHome.back() == '/' ? "" : "/") + ".local/share/tavrel/quennet/";
    EXPECT_EQ(path, expected);
    EXPECT_TRUE(fs::is_directory(path));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "FileUtils: HOME is not set; keeping the game's files in " + expected);
    EXPECT_EQ(fs::current_path().string(), cwdBefore);
}

// HOME set, but XDG_DATA_HOME names a place no folder can be made: the message names that,
// not a missing HOME.
TEST_F(FileUtilsTest, AnUnusableXdgDataHomeIsNamedAsTheCause) {
    const SavedVariables saved({"HOME", "XDG_DATA_HOME"});
    fs::create_directories(root_ + "/home");
    touch(root_ + "/a-file");
    setenv("HOME", (root_ + "/home").c_str(), 1);
    // A regular file stands where a parent folder is needed, so creating this path fails for root
    // too.
    setenv("XDG_DATA_HOME", (root_ + "/a-file/data").c_str(), 1);
    std::vector<std::string> lines;
    engine::LogSink previous =
        engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    files().reset();
    const std::string path = files().getWritablePath();
    engine::setLogSink(previous);

    // The root is resolved first because the returned path has its links resolved, which matters
    // where /tmp is itself a link.
    EXPECT_EQ(path, fs::canonical(root_).string() + "/home/.local/share/tavrel/quennet/");
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 compares only at the start, so this is a "starts with" check.
    EXPECT_EQ(lines[0].rfind("FileUtils: no data folder could be made under XDG_DATA_HOME (", 0),
              0u)
        << lines[0];
    EXPECT_EQ(lines[0].find("HOME is not set"), std::string::npos);
}

// An empty or relative XDG_DATA_HOME counts as unset: the files go under HOME, never to the
// disk's root or the working directory.
TEST_F(FileUtilsTest, AnEmptyOrRelativeXdgDataHomeCountsAsUnset) {
    const SavedVariables saved({"HOME", "XDG_DATA_HOME"});
    fs::create_directories(root_ + "/home");
    fs::create_directories(root_ + "/cwd");
    const fs::path cwdBefore = fs::current_path();
    // Working in an empty folder makes a stray write visible: "relative/data" taken literally
    // would create a folder here.
    fs::current_path(root_ + "/cwd");
    setenv("HOME", (root_ + "/home").c_str(), 1);
    for (const char* value : {"", "relative/data"}) {
        SCOPED_TRACE(std::string("XDG_DATA_HOME=\"") + value + "\"");
        setenv("XDG_DATA_HOME", value, 1);
        files().reset();
        std::error_code error;
        // Compares the folders themselves and not their spelling, so links and the final slash do
        // not matter. With the error argument, a missing folder gives false instead of an
        // exception.
        EXPECT_TRUE(fs::equivalent(files().getWritablePath(),
                                   root_ + "/home/.local/share/tavrel/quennet", error))
            << files().getWritablePath();
        EXPECT_TRUE(fs::is_empty(root_ + "/cwd"));
    }
    // Left before TearDown deletes the folder.
    fs::current_path(cwdBefore);
}

// Temporaries a killed process left (its writes are replaced whole, through a temporary of its
// own) are removed; a running process's are not, nor anything else.
TEST_F(FileUtilsTest, StaleTemporariesOfEndedProcessesAreRemoved) {
    // Yields a process id that is known to have ended. The child uses _exit so that it neither
    // flushes the copied output buffers nor runs the test program's exit handlers.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    ASSERT_GT(child, 0);
    // Until it is waited for, an ended child remains as a zombie and its id still counts as
    // existing.
    waitpid(child, nullptr, 0);  // a process that ran and is gone
    const std::string dir = root_ + "/data/";
    fs::create_directories(dir);
    // The process id follows ".tmp-" and is what tells a stale temporary from one in use.
    const std::string dead = "UserDefault.txt.tmp-" + std::to_string(child) + "-0-1700000000";
    const std::string deadToo = "PendingStars.txt.tmp-" + std::to_string(child) + "-3-1700000001";
    const std::string running = "UserDefault.txt.tmp-1-0-1700000000";  // init runs
    const std::string ours = "UserDefault.txt.tmp-" + std::to_string(getpid()) + "-0-1700000000";
    // "notes.tmp-x" has the marker but no process id after it; the last names have no marker at
    // all.
    const std::vector<std::string> kept = {running, ours, "UserDefault.txt", "notes.tmp-x",
                                           "Data.db"};
    for (const std::string& name : kept) touch(dir + name);
    touch(dir + dead);
    touch(dir + deadToo);
    // Carries a stale name but is a folder, so it must neither be removed nor counted in the
    // result of 2.
    fs::create_directory(dir + "folder.tmp-" + std::to_string(child) + "-0-1");

    EXPECT_EQ(FileUtils::removeStaleTemporaries(dir), 2);
    EXPECT_FALSE(fs::exists(dir + dead));
    EXPECT_FALSE(fs::exists(dir + deadToo));
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(dir + name)) << name;
    EXPECT_TRUE(fs::is_directory(dir + "folder.tmp-" + std::to_string(child) + "-0-1"));
}

}  // namespace
