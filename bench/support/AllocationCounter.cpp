// SPDX-License-Identifier: GPL-3.0-or-later
// Counting heap calls: operator new forwards to glibc's own allocator directly, and malloc,
// calloc and realloc are defined here, in the executable, so the dynamic linker binds every
// library's calls to them too; each forwards to glibc and counts by its caller's address.
#include "AllocationCounter.h"

#include <link.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
extern char __executable_start;
extern char etext;
}

namespace {

uint64_t allocations = 0;

// Constant-initialised, so calls made before main are counted correctly. Atomic because any thread
// may allocate, and relaxed because the counters order no other data.
std::atomic<uint64_t> cOurs{0}, cSdl{0}, cOther{0};

struct Range {
    uintptr_t from, to;
};
// A fixed array, since countCaller reads it inside malloc, where a growing container would
// allocate again.
constexpr int kMaxRanges = 32;
Range sdlRanges[kMaxRanges];
std::atomic<int> sdlRangeCount{0};

// Sorts one call by the address it returns to: the executable's own code first, then the SDL
// ranges, otherwise other. It runs inside malloc, so nothing here may allocate, or it would call
// itself without end.
void countCaller(const void* returnAddress) {
    const auto at = reinterpret_cast<uintptr_t>(returnAddress);
    if (at >= reinterpret_cast<uintptr_t>(&__executable_start) &&
        at < reinterpret_cast<uintptr_t>(&etext)) {
        cOurs.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    // Pairs with the release store in findSdlLibraries: a thread that sees n also sees the first n
    // ranges filled in.
    const int n = sdlRangeCount.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i) {
        if (at >= sdlRanges[i].from && at < sdlRanges[i].to) {
            cSdl.fetch_add(1, std::memory_order_relaxed);
            return;
        }
    }
    cOther.fetch_add(1, std::memory_order_relaxed);
}

int noteSdl(dl_phdr_info* info, size_t, void* found) {
    int& count = *static_cast<int*>(found);
    if (!info->dlpi_name || !std::strstr(info->dlpi_name, "libSDL2"))
        return 0;
    for (int i = 0; i < info->dlpi_phnum && count < kMaxRanges; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        // Return addresses lie in code, so only the executable segments of a library matter.
        if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X))
            continue;
        // p_vaddr is relative to where the library was loaded. With p_vaddr 0x1000 and p_memsz
        // 0x5000 the range runs from base + 0x1000 up to, but not including, base + 0x6000.
        const uintptr_t from = info->dlpi_addr + segment.p_vaddr;
        sdlRanges[count++] = {from, from + segment.p_memsz};
    }
    return 0;
}

void* countedNew(std::size_t size) {
    ++allocations;
    // new of 0 bytes must still give a non-null pointer, hence at least 1 byte. Calling glibc
    // directly bypasses the malloc below, so a new is not counted twice.
    if (void* p = __libc_malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

}  // namespace

uint64_t qbench::allocationCount() {
    return allocations;
}

qbench::HeapCalls qbench::heapCalls() {
    return {cOurs.load(std::memory_order_relaxed), cSdl.load(std::memory_order_relaxed),
            cOther.load(std::memory_order_relaxed)};
}

void qbench::findSdlLibraries() {
    // Once ranges are found, further calls do nothing. If none were found the count stays 0 and
    // the next call searches again.
    if (sdlRangeCount.load() > 0)
        return;
    int count = 0;
    dl_iterate_phdr(noteSdl, &count);
    sdlRangeCount.store(count, std::memory_order_release);
}

extern "C" {
void* malloc(size_t size) {
    // Taken here and not inside countCaller, where the return address could be this function's own
    // and every call would look like the program's.
    countCaller(__builtin_return_address(0));
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    countCaller(__builtin_return_address(0));
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
    countCaller(__builtin_return_address(0));
    return __libc_realloc(p, size);
}
}

// The replacements below pair glibc's malloc with free; GCC sees new/free once inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    return countedNew(size);
}
void* operator new[](std::size_t size) {
    return countedNew(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
