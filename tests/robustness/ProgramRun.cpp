// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>

namespace qtest {

std::filesystem::path buildDir() {
    char self[PATH_MAX] = {};
    // readlink adds no terminator, so the string is built from the returned length; zero or an
    // error falls back to the current directory.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    return n > 0 ? std::filesystem::path(std::string(self, size_t(n))).parent_path()
                 : std::filesystem::current_path();
}

int runCommand(const std::string& command, std::string& output) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return -1;
    char chunk[512];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, n);
    const int status = pclose(pipe);
    // pclose returns a wait status: a shell ending with exit 3 gives 3, one ended by a signal
    // gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace qtest
