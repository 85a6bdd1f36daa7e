// SPDX-License-Identifier: GPL-3.0-or-later
// Kill during writes: runs scripts/kill-test.sh on the desktop program built beside this test,
// a short run in CI and the full one under QUENNET_SOAK=1. The script kills the program with
// SIGKILL while it plays by itself and checks the files after every kill.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "ProgramRun.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSkipped = 77;  // the script's answer when the program cannot play by itself

bool soak() {
    const char* value = std::getenv("QUENNET_SOAK");
    return value && *value && std::string(value) != "0";
}

using qtest::buildDir;

TEST(RobustnessKill, NothingStoredIsLostToKillsDuringWrites) {
    const fs::path script = fs::path(QUENNET_SOURCE_ASSETS).parent_path() / "scripts/kill-test.sh";
    const fs::path program = buildDir() / "quennet";
    ASSERT_TRUE(fs::exists(script)) << script;
    ASSERT_TRUE(fs::exists(program)) << "the desktop program is built beside this test";

    const int iterations = soak() ? 200 : 10;
    std::string output;
    const int status =
        qtest::runCommand("bash '" + script.string() + "' --iterations " +
                              std::to_string(iterations) + " --build '" + buildDir().string() + "'",
                          output);
    std::printf("%s", output.c_str());
    if (status == kSkipped)
        GTEST_SKIP() << "the desktop program has no --autoplay yet: " << output;
    EXPECT_EQ(status, 0) << output;
    // Without a star stored before some kill, "no star lost" was checked on nothing.
    int starred = 0;
    const size_t at = output.find("ended before the kill; ");
    if (at != std::string::npos)
        starred = std::atoi(output.c_str() + at + std::strlen("ended before the kill; "));
    EXPECT_GT(starred, 0) << "no round ended before a kill";
}

}  // namespace
