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

#include "ProgramRun.h"

namespace {

namespace fs = std::filesystem;

using qtest::buildDir;

TEST(RobustnessTwoCopies, NoStarLoweredNoClaimLostNothingHealthySetAside) {
    const fs::path script =
        fs::path(QUENNET_SOURCE_ASSETS).parent_path() / "scripts/soak-two-copies.sh";
    ASSERT_TRUE(fs::exists(script)) << script;
    ASSERT_TRUE(fs::exists(buildDir() / "quennet"))
        << "the desktop program is built beside this test";
    std::string output;
    const int status = qtest::runCommand(
        "bash '" + script.string() + "' --iterations 3" + " --build '" + buildDir().string() + "'",
        output);
    std::printf("%s", output.c_str());
    EXPECT_EQ(status, 0) << output;
    // Each round starts two copies at once: one of them must have been turned away.
    EXPECT_EQ(output.find(" 0 second copies refused"), std::string::npos) << output;
}

}  // namespace
