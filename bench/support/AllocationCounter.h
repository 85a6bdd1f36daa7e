// SPDX-License-Identifier: GPL-3.0-or-later
// The one replacement of global operator new, and of malloc, calloc and realloc, for every
// benchmark program (bench/support is linked into each), so a program can count the heap
// calls of the work it times: the C++ ones, and the C ones by who made them.
#pragma once

#include <cstdint>

namespace qbench {

// Calls of global operator new and new[] since the program started.
uint64_t allocationCount();

// Calls of malloc, calloc and realloc since the program started, by the code that called:
// the program itself (engine and game are linked in), SDL's libraries (libSDL2*), or any other
// library (the C and C++ runtimes, libpng, FreeType ...). operator new is not among them.
struct HeapCalls {
    uint64_t ours = 0;
    uint64_t sdl = 0;
    uint64_t other = 0;
    HeapCalls operator-(const HeapCalls& o) const {
        return {ours - o.ours, sdl - o.sdl, other - o.other};
    }
    HeapCalls& operator+=(const HeapCalls& o) {
        ours += o.ours;
        sdl += o.sdl;
        other += o.other;
        return *this;
    }
};
HeapCalls heapCalls();
// Learns where SDL's libraries are loaded; until then their calls count as other libraries'.
// Called by startRecorder, once SDL is up.
void findSdlLibraries();

}  // namespace qbench
