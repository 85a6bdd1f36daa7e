// SPDX-License-Identifier: GPL-3.0-or-later
// What the robustness tests share to run the programs and scripts built beside them.
#pragma once

#include <filesystem>
#include <string>

namespace qtest {

// The folder of the running test program: the build tree, where `quennet` is too.
std::filesystem::path buildDir();

// Runs a shell command, returning its exit status (-1 if it did not exit) and everything it
// wrote to stdout and stderr in output.
int runCommand(const std::string& command, std::string& output);

}  // namespace qtest
