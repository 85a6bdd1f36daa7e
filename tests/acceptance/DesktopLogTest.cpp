// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program's console and log file: the terminal hears where the log is and the
// errors that end the program; the game's lines go to quennet.log in the data directory,
// with the run before kept beside it; --verbose puts every line on the terminal again.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/acceptance/DesktopProgram.h"

namespace fs = std::filesystem;

namespace {

fs::path ownDirectory() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? fs::path(std::string(path, size_t(n))).parent_path() : fs::current_path();
}

std::string readText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct ProgramRun {
    int status = -1;
    std::string terminal;  // stderr and stdout
};

class DesktopLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        program_ = ownDirectory() / "quennet";
        if (access(program_.c_str(), X_OK) != 0)
            GTEST_SKIP() << "no desktop program at " << program_;
        char pattern[] = "/tmp/quennet-desktoplog-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        data_ = dir_ / "data";
        fs::create_directory(data_);
    }
    void TearDown() override {
        if (!dir_.empty())
            fs::remove_all(dir_);
    }

    ProgramRun run(const std::string& extra) {
        const fs::path out = dir_ / "terminal.txt";
        const std::string command = "SDL_AUDIODRIVER=dummy '" + program_.string() +
                                    "' --headless --frames 5 --size 320x240 --data-dir '" +
                                    data_.string() + "' " + extra + " >'" + out.string() + "' 2>&1";
        ProgramRun result;
        const int status = std::system(command.c_str());
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.terminal = readText(out);
        return result;
    }

    fs::path program_;
    fs::path dir_;
    fs::path data_;
};

// The second start of the game logs that its table exists; the first does not.
constexpr const char* kSecondStartLine = "create table failed,number1";

TEST_F(DesktopLogTest, QuietTerminalNamesTheLogWhichHoldsTheGamesLinesOfEachRun) {
    const ProgramRun first = run("");
    const ProgramRun second = run("");
    ASSERT_EQ(first.status, 0) << first.terminal;
    ASSERT_EQ(second.status, 0) << second.terminal;

    const fs::path log = data_ / "quennet.log";
    const std::vector<std::string> terminal = linesOf(second.terminal);
    ASSERT_EQ(terminal.size(), 1u) << second.terminal;
    EXPECT_NE(terminal[0].find(log.string()), std::string::npos) << terminal[0];

    const std::string now = readText(log);
    const std::string before = readText(data_ / "quennet.log.1");
    EXPECT_NE(now.find(kSecondStartLine), std::string::npos) << now;
    EXPECT_NE(before.find("run started"), std::string::npos) << "the first run's log was not kept";
    EXPECT_EQ(before.find(kSecondStartLine), std::string::npos) << before;
}

TEST_F(DesktopLogTest, VerboseShowsEveryLineOnTheTerminalAndStillWritesTheLog) {
    ASSERT_EQ(run("").status, 0);
    const ProgramRun verbose = run("--verbose");
    ASSERT_EQ(verbose.status, 0) << verbose.terminal;
    EXPECT_NE(verbose.terminal.find(kSecondStartLine), std::string::npos) << verbose.terminal;
    EXPECT_NE(readText(data_ / "quennet.log").find(kSecondStartLine), std::string::npos);
}

TEST_F(DesktopLogTest, AnErrorThatEndsTheRunReachesTheQuietTerminalAndTheLog) {
    const std::string target = (dir_ / "missing" / "shot.png").string();
    const ProgramRun failed = run("--screenshot '" + target + "'");
    EXPECT_EQ(failed.status, 1) << failed.terminal;
    const std::vector<std::string> terminal = linesOf(failed.terminal);
    ASSERT_EQ(terminal.size(), 2u) << failed.terminal;
    EXPECT_NE(terminal[1].find("cannot write " + target), std::string::npos) << terminal[1];
    EXPECT_NE(readText(data_ / "quennet.log").find("cannot write " + target), std::string::npos);
}

// The start-up measurement: the program stops after its first frame, which it drew, and
// says when on the clock the measuring script reads before it starts the program.
TEST_F(DesktopLogTest, QuitAfterFirstFrameReportsWhenTheDrawnFrameWasShown) {
    timespec before{};
    clock_gettime(CLOCK_MONOTONIC, &before);
    const long long startedMicros = before.tv_sec * 1000000LL + before.tv_nsec / 1000;
    const fs::path shot = dir_ / "first.png";
    const ProgramRun run1 = run(
        "--frames 100000 --quit-after-first-frame --verbose --screenshot '" + shot.string() + "'");
    ASSERT_EQ(run1.status, 0) << run1.terminal;
    int reports = 0;
    for (const std::string& line : linesOf(run1.terminal)) {
        double afterMain = -1;
        long long stamp = 0;
        if (std::sscanf(line.c_str(),
                        "quennet: first frame presented %lf ms after main, monotonic %lld us",
                        &afterMain, &stamp) != 2)
            continue;
        ++reports;
        EXPECT_GT(afterMain, 0) << line;
        EXPECT_GT(stamp, startedMicros) << line;
        EXPECT_LT(double(stamp - startedMicros) / 1000.0, 60000.0) << line;
    }
    EXPECT_EQ(reports, 1) << run1.terminal;
    EXPECT_GT(fs::file_size(shot), 1000u) << "the first frame was drawn";
    EXPECT_TRUE(fs::exists(data_ / "Data.db")) << "started as usual";
}

TEST_F(DesktopLogTest, WithoutAWritableLogTheLinesGoToTheTerminal) {
    // A data directory that is a file: nothing can be written below it.
    data_ = dir_ / "not-a-folder";
    std::ofstream(data_.string()) << "x";
    const ProgramRun result = run("");
    EXPECT_EQ(result.status, 0) << result.terminal;
    EXPECT_NE(result.terminal.find("cannot write the log"), std::string::npos) << result.terminal;
    EXPECT_NE(result.terminal.find("open database failed"), std::string::npos) << result.terminal;
}

// In a window, with the sound library's own driver: on a machine without a sound device it
// complains on stderr by itself; that goes into the log, the terminal keeps its one line.
TEST_F(DesktopLogTest, AWindowedRunShowsOnlyWhereTheLogIs) {
    const std::string missing = qtest::whyNotDrivable(program_.string());
    if (!missing.empty())
        GTEST_SKIP() << missing;
    qtest::DesktopProgram program;
    qtest::DesktopProgram::Setup setup;
    setup.args = {"--data-dir", data_.string()};
    setup.environment = {{"SDL_AUDIODRIVER", "alsa"}};
    ASSERT_TRUE(program.start(program_.string(), setup, dir_.string() + "/")) << program.log();
    const std::string window = program.findWindow();
    ASSERT_FALSE(window.empty()) << program.log();
    // The title screen is up once it has asked for its interstitial; then Escape quits (a key
    // pressed while the window is still being set up can be lost, so it is pressed again).
    const fs::path log = data_ / "quennet.log";
    qtest::waitUntil([&] { return readText(log).find("showInterStitial") != std::string::npos; });
    for (int i = 0; i < 3 && !program.hasExited(); ++i) {
        program.xdotool("key --window " + window + " Escape Escape");  // twice: quit
        program.waitForExit(5);
    }
    ASSERT_TRUE(program.hasExited()) << readText(log);
    EXPECT_EQ(program.exitStatus(), 0);

    const std::vector<std::string> terminal = linesOf(program.log());
    ASSERT_EQ(terminal.size(), 1u) << program.log();
    EXPECT_NE(terminal[0].find((data_ / "quennet.log").string()), std::string::npos);
    EXPECT_NE(readText(log).find("run started"), std::string::npos);
}

}  // namespace
