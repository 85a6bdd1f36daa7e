// The one replacement of global operator new for every benchmark program (bench/support is
// linked into each), so a program can count the C++ heap allocations of the work it times.
#pragma once

#include <cstdint>

namespace qbench {

// Calls of global operator new and new[] since the program started.
uint64_t allocationCount();

}  // namespace qbench
