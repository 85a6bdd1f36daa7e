// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program as separate processes: a second copy on the same data folder, the stop
// signals, output paths that are not regular files, and a start without a display.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ProgramRun.h"
#include "tests/support/ReadOnlyQuery.h"

namespace {

namespace fs = std::filesystem;

using qtest::buildDir;

std::string readText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Polls a condition the program brings about (its lock, a line of output); whether it held.
template <class Done>
bool waitUntil(Done done, double seconds = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// One run of the program, its output (stdout and stderr) in a file.
class Program {
  public:
    ~Program() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    void start(const std::vector<std::string>& args, const fs::path& output,
               const std::vector<std::pair<std::string, std::string>>& env = {},
               const std::vector<std::string>& unset = {}) {
        output_ = output;
        std::vector<std::string> argv = {(buildDir() / "quennet").string()};
        argv.insert(argv.end(), args.begin(), args.end());
        // In a sanitizer build the exit status would carry LeakSanitizer's findings inside SDL's
        // own libraries (a sound device still being opened when the stop came); leaks are
        // checked by the in-process tests.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string sanitizer =
            (asan && *asan ? std::string(asan) + ":" : std::string()) + "detect_leaks=0";
        pid_ = ::fork();
        if (pid_ == 0) {
            const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            ::setenv("ASAN_OPTIONS", sanitizer.c_str(), 1);
            for (const std::string& name : unset) ::unsetenv(name.c_str());
            for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
            std::vector<char*> raw;
            for (std::string& a : argv) raw.push_back(a.data());
            raw.push_back(nullptr);
            ::execv(raw[0], raw.data());
            ::_exit(127);
        }
    }
    // The exit status, -1 when it did not end by itself within `seconds` (or by a signal).
    int wait(double seconds = 20) {
        int status = 0;
        const bool ended = waitUntil(
            [&] { return pid_ <= 0 || ::waitpid(pid_, &status, WNOHANG) == pid_; }, seconds);
        if (!ended)
            return -1;
        pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void signal(int number) const { ::kill(pid_, number); }
    void killHard() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }
    std::string output() const { return readText(output_); }
    bool printed(const std::string& text) const { return output().find(text) != std::string::npos; }

  private:
    pid_t pid_ = 0;
    fs::path output_;
};

class ProgramProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(buildDir() / "quennet"))
            GTEST_SKIP() << "the desktop program is built beside this test";
        char pattern[] = "/tmp/quennet-processes-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        if (!dir_.empty())
            fs::remove_all(dir_);
    }
    fs::path folder(const std::string& name) const {
        fs::create_directories(dir_ / name);
        return dir_ / name;
    }
    // Whether another process holds the data folder's lock (the program's "I am running").
    static bool lockedByAnother(const fs::path& data) {
        const int fd = ::open((data / "quennet.lock").c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        ::close(fd);
        return busy;
    }
    static std::vector<std::string> headless(const fs::path& data, int frames = 1) {
        return {"--headless", "--frames", std::to_string(frames), "--data-dir", data.string()};
    }
    static int star(const fs::path& data, int level, int way) {
        return qtest::firstStar((data / "Data.db").string(), level, way);
    }

    fs::path dir_;
};

TEST_F(ProgramProcessTest, ASecondCopyOnTheSameDataFolderSaysSoAndExits) {
    const fs::path data = folder("data");
    Program first;
    // A window on SDL's dummy driver (asked for by name) runs until it is stopped.
    first.start({"--data-dir", data.string()}, dir_ / "first.txt", {{"SDL_VIDEODRIVER", "dummy"}});
    ASSERT_TRUE(waitUntil([&] { return lockedByAnother(data); })) << first.output();
    const std::string firstLog = readText(data / "quennet.log");

    Program second;
    second.start(headless(data), dir_ / "second.txt");
    EXPECT_EQ(second.wait(), 1);
    EXPECT_TRUE(second.printed("another copy is already running on the data folder"))
        << second.output();
    EXPECT_FALSE(fs::exists(data / "quennet.log.1")) << "the first copy's log was not rotated";
    EXPECT_EQ(readText(data / "quennet.log").rfind(firstLog, 0), 0u);
    EXPECT_NE(readText(data / "quennet.log")
                  .find("quennet: a second start on this data folder was turned away"),
              std::string::npos)
        << "and the running copy's log says so";

    // Another folder is another game.
    Program elsewhere;
    elsewhere.start(headless(folder("other")), dir_ / "elsewhere.txt");
    EXPECT_EQ(elsewhere.wait(), 0) << elsewhere.output();

    // A crash never blocks the next start: the kernel lets go of the lock.
    first.killHard();
    Program next;
    next.start(headless(data), dir_ / "next.txt");
    EXPECT_EQ(next.wait(), 0) << next.output();
}

struct StopCase {
    const char* name;
    int signal;
    bool window;
};

class StopSignalTest : public ProgramProcessTest, public ::testing::WithParamInterface<StopCase> {};

// A star that could not be stored at start (another program held the database) is stored on
// the way out, whichever signal asks the program to stop.
TEST_P(StopSignalTest, EndsInOrderAndStoresWhatIsPending) {
    const StopCase& c = GetParam();
    const fs::path data = folder("data");
    {
        Program seed;  // a first start makes the table
        seed.start(headless(data), dir_ / "seed.txt");
        ASSERT_EQ(seed.wait(), 0) << seed.output();
    }
    std::ofstream(data / "PendingStars.txt") << "3 2 3\n";
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open((data / "Data.db").c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    Program program;
    std::vector<std::string> args = {"--verbose", "--data-dir", data.string()};
    if (!c.window)
        args.insert(args.end(), {"--headless", "--frames", "10000000"});
    program.start(args, dir_ / "run.txt", {{"SDL_VIDEODRIVER", "dummy"}});
    // The start-up's statements have met the lock (the seeding is the last of them).
    ASSERT_TRUE(waitUntil([&] { return program.printed("create table failed,number5"); }))
        << program.output();
    EXPECT_EQ(star(data, 3, 2), -1) << "still locked";
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    program.signal(c.signal);
    EXPECT_EQ(program.wait(5), 0) << program.output();
    EXPECT_TRUE(program.printed("quennet: stopping on signal " + std::to_string(c.signal)))
        << program.output();
    EXPECT_EQ(star(data, 3, 2), 3) << program.output();
    EXPECT_FALSE(fs::exists(data / "PendingStars.txt"));
    EXPECT_FALSE(fs::exists(data / "Data.db-journal")) << "the database was closed";
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest,
                         ::testing::Values(StopCase{"TermHeadless", SIGTERM, false},
                                           StopCase{"IntHeadless", SIGINT, false},
                                           StopCase{"HupHeadless", SIGHUP, false},
                                           StopCase{"TermWindow", SIGTERM, true},
                                           StopCase{"HupWindow", SIGHUP, true}),
                         [](const ::testing::TestParamInfo<StopCase>& info) {
                             return std::string(info.param.name);
                         });

// --screenshot onto something that is not a regular file: one clear line, status 1, and the
// thing itself untouched (a device node there would otherwise be replaced).
TEST_F(ProgramProcessTest, AScreenshotIsNeverWrittenOverWhatIsNotARegularFile) {
    const fs::path data = folder("data");
    const fs::path outside = dir_ / "outside.png";
    std::ofstream(outside) << "someone else's";
    struct Target {
        const char* what;
        fs::path path;
    };
    const std::vector<Target> targets = {
        {"a FIFO", dir_ / "fifo.png"},
        {"a link", dir_ / "link.png"},
        {"a folder", dir_ / "folder.png"},
    };
    ASSERT_EQ(::mkfifo(targets[0].path.c_str(), 0644), 0);
    fs::create_symlink(outside, targets[1].path);
    fs::create_directory(targets[2].path);
    for (const Target& t : targets) {
        SCOPED_TRACE(t.what);
        const auto before = fs::symlink_status(t.path).type();
        Program program;
        std::vector<std::string> args = headless(data);
        args.insert(args.end(), {"--screenshot", t.path.string()});
        program.start(args, dir_ / "shot.txt");
        EXPECT_EQ(program.wait(), 1);
        EXPECT_TRUE(program.printed(t.path.string() + " is not a regular file"))
            << program.output();
        EXPECT_EQ(fs::symlink_status(t.path).type(), before);
    }
    EXPECT_EQ(readText(outside), "someone else's");

    // A regular file is replaced as before.
    const fs::path plain = dir_ / "plain.png";
    std::ofstream(plain) << "old";
    Program program;
    std::vector<std::string> args = headless(data);
    args.insert(args.end(), {"--screenshot", plain.string()});
    program.start(args, dir_ / "plain.txt");
    EXPECT_EQ(program.wait(), 0) << program.output();
    EXPECT_EQ(readText(plain).substr(1, 3), "PNG");
}

// No display at all, or one that names no server: the window would open on a driver that
// shows nothing, and the game would run unseen for ever.
TEST_F(ProgramProcessTest, WithoutADisplayItSaysSoAndExits) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> env;
    };
    const std::vector<Case> cases = {
        {"DISPLAY unset", {}},
        {"DISPLAY naming no server", {{"DISPLAY", ":4095"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Program program;
        program.start({"--data-dir", folder("data").string()}, dir_ / "nodisplay.txt", c.env,
                      {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"});
        EXPECT_EQ(program.wait(), 1) << program.output();
        EXPECT_TRUE(program.printed("no display: set DISPLAY or use --headless"))
            << program.output();
    }
}

// A disk with a few hundred kilobytes left: the log gives way (one line on the terminal, its
// lines there instead of on the disk), so the stars find room.
TEST_F(ProgramProcessTest, OnANearlyFullDiskTheLogGivesWayToTheStars) {
    const fs::path small = folder("small");
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "needs a tmpfs mount (run as root)";
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{small};
    Program program;
    program.start({"--headless", "--autoplay", "--rounds", "2", "--frames", "200000", "--seed", "5",
                   "--data-dir", small.string()},
                  dir_ / "small.txt");
    EXPECT_EQ(program.wait(60), 0) << program.output();
    EXPECT_TRUE(program.printed("stops here: the disk is nearly full")) << program.output();
    EXPECT_TRUE(program.printed("quennet: autoplay finished 2 rounds")) << program.output();
    EXPECT_FALSE(fs::exists(small / "quennet.log") && fs::file_size(small / "quennet.log") > 0);
    int stars = 0;
    for (int level = 1; level <= 12; ++level)
        for (int way = 1; way <= 3; ++way) stars += std::max(0, star(small, level, way));
    EXPECT_GT(stars, 0) << "the rounds' stars are stored";
}

}  // namespace
