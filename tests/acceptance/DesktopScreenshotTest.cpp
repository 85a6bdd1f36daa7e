// SPDX-License-Identifier: GPL-3.0-or-later
// F12 in the desktop window: the screenshot goes to the user's pictures folder, or the home
// folder without one, never to the data folder; each press gives a file of its own, and a
// write that fails (a full disk) is reported as a failure and leaves no partial file.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/acceptance/DesktopProgram.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using qtest::DesktopProgram;
using qtest::onPath;
using qtest::ownDirectory;

// Every "*.png" directly in a folder.
std::vector<std::string> pictures(const std::string& dir) {
    std::vector<std::string> found;
    // With an error code passed in, a folder that is missing or cannot be opened gives an empty
    // list instead of an exception.
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(dir, ignored))
        if (entry.path().extension() == ".png")
            found.push_back(entry.path().string());
    return found;
}

// Each run of the program sees a home and a data folder made for the test, so its pictures can be
// counted without touching the real user's. Runs within one test share both folders; only the
// working folder is new for each run.
class DesktopScreenshotTest : public qtest::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        quennet_ = ownDirectory() + "/quennet";
        if (access(quennet_.c_str(), X_OK) != 0)
            GTEST_SKIP() << "no desktop program at " << quennet_;
        if (!onPath("xvfb-run") || !onPath("xdotool"))
            GTEST_SKIP() << "xvfb-run or xdotool is not installed";
        home_ = writableDir() + "home/";
        data_ = writableDir() + "data/";
        // Creates the home folder as well, and gives userDirs() a place to write, since opening a
        // file does not create its folder.
        fs::create_directories(home_ + ".config");
        fs::create_directories(data_);
    }
    void TearDown() override {
        // A lazy unmount detaches the folder even if something still holds it open. This also runs
        // after a skipped or failed test; the list is empty unless a mount succeeded.
        for (const std::string& dir : mounts_) umount2(dir.c_str(), MNT_DETACH);
        EngineFixture::TearDown();
    }

    // Replaces the whole file, so a line from an earlier case does not linger. The temporary
    // stream closes at the end of the statement, which puts the text on disk before the program
    // starts.
    void userDirs(const std::string& line) {
        std::ofstream(home_ + ".config/user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                        << line << "\n";
    }

    // Starts the program, presses F12 `presses` times, quits; its log.
    std::string pressF12(int presses) {
        DesktopProgram program;
        DesktopProgram::Setup setup;
        setup.args = {"--verbose", "--data-dir", data_};
        setup.environment = {{"HOME", home_}, {"XDG_CONFIG_HOME", home_ + ".config"}};
        const std::string work = writableDir() + "run" + std::to_string(++runs_) + "/";
        fs::create_directories(work);
        EXPECT_TRUE(program.start(quennet_, setup, work)) << program.log();
        const std::string window = program.findWindow();
        EXPECT_FALSE(window.empty()) << program.log();
        EXPECT_TRUE(program.waitForNext("State: still MainMenu")) << program.log();
        for (int i = 0; i < presses; ++i) {
            program.xdotool("key --window " + window + " F12");
            // The prefix matches both "Screenshot saved to" and "Screenshot could not be written
            // to", so a failed write ends the wait too. The next press is sent only after this one
            // has been reported.
            EXPECT_TRUE(program.waitForNext("Screenshot ")) << program.log();
        }
        program.xdotool("key --window " + window + " Escape Escape");  // twice: quit
        EXPECT_TRUE(program.waitForExit(10));
        return program.log();
    }

    static int count(const std::string& log, const std::string& text) {
        int n = 0;
        // The search resumes one character after each match's start, so the loop ends once no
        // match is left.
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
        return n;
    }

    std::string quennet_, home_, data_;
    std::vector<std::string> mounts_;
    int runs_ = 0;
};

TEST_F(DesktopScreenshotTest, GoesToThePicturesFolderElseHomeNeverTheDataFolder) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::string expectedFolder;  // relative to home
    };
    const std::vector<Case> cases = {
        {"pictures folder of user-dirs.dirs",
         [&] {
             fs::create_directories(home_ + "Bilder");
             userDirs("XDG_PICTURES_DIR=\"$HOME/Bilder\"");
         },
         "Bilder/"},
        {"user-dirs.dirs names a folder that is not there",
         [&] { userDirs("XDG_PICTURES_DIR=\"$HOME/Gone\""); }, ""},
        {"no user-dirs.dirs", [&] { fs::remove(home_ + ".config/user-dirs.dirs"); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Pictures left by the case before would be counted as this one's, so both possible
        // targets are emptied before prepare() sets up the folders.
        fs::remove_all(home_ + "Bilder");
        for (const std::string& png : pictures(home_)) fs::remove(png);
        c.prepare();

        const std::string log = pressF12(2);
        const std::vector<std::string> saved = pictures(home_ + c.expectedFolder);
        // Two presses must leave two files: a second shot written over the first would give a
        // count of 1.
        EXPECT_EQ(saved.size(), 2u) << log;
        for (const std::string& png : saved) {
            EXPECT_GT(fs::file_size(png), 1000u) << png;
            // The path found on disk must appear in the log exactly once, which ties each file to
            // one report.
            EXPECT_EQ(count(log, "Screenshot saved to " + png), 1) << log;
        }
        EXPECT_TRUE(pictures(data_).empty()) << "a screenshot in the data folder";
    }
}

TEST_F(DesktopScreenshotTest, AFullDiskIsReportedAndLeavesNoPartialFile) {
    // This local name hides the pictures() function, so the last check uses fs::is_empty, which
    // also notices leftovers that do not end in .png.
    const std::string pictures = home_ + "Pictures/";
    fs::create_directories(pictures);
    // The small tmpfs makes the write run out of space without filling the real disk.
    if (mount("tmpfs", pictures.c_str(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "needs a tmpfs mount (run as root)";
    // Recorded only once the mount has succeeded, so TearDown() undoes it even when a check below
    // fails.
    mounts_.push_back(pictures);
    userDirs("XDG_PICTURES_DIR=\"$HOME/Pictures\"");

    const std::string log = pressF12(1);
    EXPECT_EQ(count(log, "Screenshot could not be written to " + pictures), 1) << log;
    EXPECT_EQ(count(log, "Screenshot saved"), 0) << log;
    EXPECT_TRUE(fs::is_empty(pictures)) << "a partial file was left";
}

}  // namespace
