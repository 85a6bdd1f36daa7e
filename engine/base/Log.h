// SPDX-License-Identifier: GPL-3.0-or-later
// printf-style log with a replaceable sink (stderr by default; tests capture it).
#pragma once

#include <functional>
#include <string>

namespace engine {

using LogSink = std::function<void(const std::string& line)>;

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Replaces the sink; an empty function restores stderr. Returns the previous sink.
LogSink setLogSink(LogSink sink);

}  // namespace engine
