// SPDX-License-Identifier: GPL-3.0-or-later
// Two copies on one data folder, with kills: runs scripts/soak-two-copies.sh on the desktop
// program built beside this test for a few rounds (make soak runs the script itself for 150,
// where its figures show). Stars lowered, claims lost and healthy files set aside must all be 0.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path buildDir() {
    char self[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    return n > 0 ? fs::path(std::string(self, size_t(n))).parent_path() : fs::current_path();
}

int run(const std::string& command, std::string& output) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return -1;
    char chunk[512];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RobustnessTwoCopies, NoStarLoweredNoClaimLostNothingHealthySetAside) {
    const fs::path script =
        fs::path(QUENNET_SOURCE_ASSETS).parent_path() / "scripts/soak-two-copies.sh";
    ASSERT_TRUE(fs::exists(script)) << script;
    ASSERT_TRUE(fs::exists(buildDir() / "quennet"))
        << "the desktop program is built beside this test";
    std::string output;
    const int status = run(
        "bash '" + script.string() + "' --iterations 3" + " --build '" + buildDir().string() + "'",
        output);
    std::printf("%s", output.c_str());
    EXPECT_EQ(status, 0) << output;
    // Each round starts two copies at once: one of them must have been turned away.
    EXPECT_EQ(output.find(" 0 second copies refused"), std::string::npos) << output;
}

}  // namespace
