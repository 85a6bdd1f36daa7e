// SPDX-License-Identifier: GPL-3.0-or-later
// The engine log: one formatted line per call.
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {

namespace {
// Formats each message and passes it to the installed sink, or to stderr with a newline when the
// sink is empty.
LogSink& currentSink() {
    static LogSink sink;
    return sink;
}
}  // namespace

void log(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    // Longer messages are cut to 1023 characters, leaving room for the terminator.
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    LogSink& sink = currentSink();
    if (sink) {
        sink(buffer);
    } else {
        std::fprintf(stderr, "%s\n", buffer);
    }
}

LogSink setLogSink(LogSink sink) {
    LogSink old = std::move(currentSink());
    // Assigned at once, since the move above leaves the stored sink in an unspecified state.
    currentSink() = std::move(sink);
    return old;
}

}  // namespace engine
