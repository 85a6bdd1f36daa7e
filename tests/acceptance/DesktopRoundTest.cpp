// The same round in the desktop program, on a virtual X display, clicked with xdotool. The
// round is planned in-process first: the same seed gives the same shuffle, so the wanted
// objects stand at the same places. The program runs in real time, so the waits are generous.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/director/Director.h"
#include "game/play/PlayScreen.h"
#include "tests/acceptance/RoundFixture.h"

namespace {

using qtest::RoundFixture;

std::string ownDirectory() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return "";
    path[n] = '\0';
    std::string p(path);
    return p.substr(0, p.rfind('/'));
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

void sleepSeconds(double s) {
    std::this_thread::sleep_for(std::chrono::milliseconds(int(s * 1000)));
}

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The desktop program under xvfb-run, in its own process group so it can always be stopped.
class DesktopProgram {
  public:
    ~DesktopProgram() { stop(); }

    bool start(const std::string& quennet, const std::string& dataDir, uint32_t seed,
               const std::string& workDir) {
        infoFile_ = workDir + "display.txt";
        logFile_ = workDir + "quennet.log";
        const std::string seedText = std::to_string(seed);
        // In a sanitizer build the program's exit status would carry LeakSanitizer's
        // findings inside the X11 and D-Bus libraries SDL loads and unloads again (no
        // frame of ours); leaks are checked by the in-process tests instead.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string options =
            (asan && *asan ? std::string(asan) + ":" : std::string()) + "detect_leaks=0";
        pid_ = fork();
        if (pid_ < 0)
            return false;
        if (pid_ == 0) {
            setpgid(0, 0);
            const int fd = open(logFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                dup2(fd, 1);
                dup2(fd, 2);
            }
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("ASAN_OPTIONS", options.c_str(), 1);
            unsetenv("SDL_VIDEODRIVER");
            // The display and its cookie, for the clicks from outside.
            const char* script =
                "printf '%s\\n%s\\n' \"$DISPLAY\" \"$XAUTHORITY\" > \"$1\"; shift; exec \"$@\"";
            execlp("xvfb-run", "xvfb-run", "-a", "-s", "-screen 0 1024x768x24", "sh", "-c", script,
                   "sh", infoFile_.c_str(), quennet.c_str(), "--verbose", "--data-dir",
                   dataDir.c_str(), "--seed", seedText.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        setpgid(pid_, pid_);
        for (int i = 0; i < 100; ++i) {
            std::istringstream info(readText(infoFile_));
            if (std::getline(info, display_) && std::getline(info, xauthority_) &&
                !display_.empty())
                return true;
            if (hasExited())
                return false;
            sleepSeconds(0.1);
        }
        return false;
    }

    // An xdotool command on the program's display; its first line of output.
    std::string xdotool(const std::string& args, int* status = nullptr) const {
        const std::string command = "DISPLAY='" + display_ + "' XAUTHORITY='" + xauthority_ +
                                    "' timeout 20 xdotool " + args + " 2>/dev/null";
        FILE* out = popen(command.c_str(), "r");
        if (!out)
            return "";
        char line[256] = {};
        std::string first;
        if (std::fgets(line, sizeof line, out))
            first = line;
        while (std::fgets(line, sizeof line, out)) {
        }
        const int rc = pclose(out);
        if (status)
            *status = rc;
        while (!first.empty() && (first.back() == '\n' || first.back() == '\r')) first.pop_back();
        return first;
    }

    bool hasExited() {
        if (pid_ <= 0)
            return true;
        int status = 0;
        const pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            pid_ = 0;
            return true;
        }
        return false;
    }

    // Waits up to `seconds` for the program to end by itself.
    bool waitForExit(double seconds) {
        for (int i = 0; i < int(seconds * 10); ++i) {
            if (hasExited())
                return true;
            sleepSeconds(0.1);
        }
        return hasExited();
    }

    void stop() {
        if (pid_ <= 0)
            return;
        kill(-pid_, SIGTERM);
        if (!waitForExit(5)) {
            kill(-pid_, SIGKILL);
            waitForExit(5);
        }
    }

    int exitStatus() const { return exitStatus_; }
    std::string log() const { return readText(logFile_); }

  private:
    pid_t pid_ = 0;
    int exitStatus_ = -1;
    std::string infoFile_;
    std::string logFile_;
    std::string display_;
    std::string xauthority_;
};

class DesktopRoundTest : public RoundFixture {
  protected:
    struct Click {
        std::string what;
        engine::Vec2 at;
        double waitAfter;  // seconds of real time
    };

    // The round in-process, with the waits the desktop run will leave after each click.
    std::vector<Click> planRound() {
        std::vector<Click> clicks;
        EXPECT_TRUE(startGame());
        clicks.push_back({"play", playSpot(), 3.5});
        tap(clicks.back().at);
        stepFrames(1);
        stepSeconds(3);  // rows at rest, as they will be after the desktop's wait
        clicks.push_back({"level 3", levelSpot(kLevel), 1.2});
        tap(clicks.back().at);
        stepSeconds(0.5);
        clicks.push_back({"shadows box", shadowsBoxSpot(), 1.5});
        tap(clicks.back().at);
        stepFrames(1);
        PlayScreen* screen = playScreen();
        EXPECT_NE(screen, nullptr);
        if (!screen)
            return {};
        for (int k = 1; k <= PlayScreen::kWantedCount; ++k) {
            clicks.push_back(
                {screen->getObjectNames()[size_t(k - 1)], spotOnObject(screen, k), 1.4});
            tap(clicks.back().at);
            EXPECT_TRUE(screen->isAccepted(k)) << clicks.back().what;
            stepSeconds(1.2);
        }
        EXPECT_GE(stepUntil([this] { return logCount("Success") == 1; }, 60), 0);
        for (const Click& c : clicks) EXPECT_GE(c.at.x, 0) << c.what << " cannot be reached";
        return clicks;
    }
};

TEST_F(DesktopRoundTest, RoundClickedInTheDesktopProgramStoresTheStar) {
    const std::string quennet = ownDirectory() + "/quennet";
    if (access(quennet.c_str(), X_OK) != 0)
        GTEST_SKIP() << "no desktop program at " << quennet;
    if (!onPath("xvfb-run") || !onPath("xdotool"))
        GTEST_SKIP() << "xvfb-run or xdotool is not installed";

    const std::vector<Click> clicks = planRound();
    ASSERT_EQ(clicks.size(), 9u);
    ASSERT_FALSE(HasFailure()) << "the round could not be planned in-process";
    const float height = windowSize().height;

    const std::string work = writableDir() + "desktop/";
    const std::string data = work + "data/";
    ASSERT_EQ(mkdir(work.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(data.c_str(), 0755), 0);
    DesktopProgram program;
    ASSERT_TRUE(program.start(quennet, data, kRoundSeed, work)) << "xvfb-run did not start:\n"
                                                                << program.log();

    const std::string window = program.xdotool("search --sync --name quennet");
    ASSERT_FALSE(window.empty()) << "no quennet window:\n" << program.log();
    sleepSeconds(1.5);  // the title screen's first frames

    for (const Click& c : clicks) {
        ASSERT_FALSE(program.hasExited()) << "the program ended before " << c.what << ":\n"
                                          << program.log();
        // xdotool counts y downwards from the window's top.
        const int x = int(c.at.x + 0.5f), y = int(height - c.at.y + 0.5f);
        int status = 0;
        program.xdotool("mousemove --window " + window + " " + std::to_string(x) + " " +
                            std::to_string(y) + " sleep 0.1 click 1",
                        &status);
        EXPECT_EQ(status, 0) << "xdotool failed on " << c.what;
        sleepSeconds(c.waitAfter);
    }

    // The results open 3.9 s after the round ends and store the star at once.
    const std::string db = data + "Data.db";
    bool stored = false;
    for (int i = 0; i < 100 && !stored; ++i) {
        const std::vector<StarRow> rows = starRows(db, kLevel, kMode);
        stored = !rows.empty() && rows.front().star == 3;
        if (!stored)
            sleepSeconds(0.2);
    }
    const std::string log = program.log();
    EXPECT_NE(log.find("Success"), std::string::npos) << "the round did not end:\n" << log;
    ASSERT_TRUE(stored) << "no star stored for level 3, shadows:\n" << log;

    // Level select comes back after the results' 8 s; the program must still be running.
    sleepSeconds(9);
    EXPECT_FALSE(program.hasExited()) << "the program ended after the results:\n" << program.log();
    program.xdotool("key --window " + window + " Escape");
    EXPECT_TRUE(program.waitForExit(10)) << "Escape did not end the program";
    EXPECT_EQ(program.exitStatus(), 0) << program.log();

    const std::vector<StarRow> rows = starRows(db, kLevel, kMode);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].mainPk, 3 * (kLevel - 1) + kMode);
    EXPECT_EQ(rows[0].star, 3);
    EXPECT_EQ(rowCount(db), 36);
    EXPECT_EQ(starSum(db), 3);
}

}  // namespace
