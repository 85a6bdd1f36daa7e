// SPDX-License-Identifier: GPL-3.0-or-later
// PCG32: small, fast and of good quality; a plain seed gives a reproducible stream.
#include "engine/base/Random.h"

#include <chrono>

namespace engine {

// Produces a 32-bit random stream from 64 bits of state, with one shared generator seeded from the
// clock on first use.
Random& Random::shared() {
    static Random random;
    return random;
}

Random::Random() {
    seedFromTime();
}

void Random::seed(uint32_t seed) {
    seed_ = seed;
    // Clearing the state first makes a seed give the same stream whatever was drawn before.
    state_ = 0;
    next();
    state_ += 0x853c49e6748fea9bULL + seed;
    next();
}

void Random::seedFromTime() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits; seed() stores them, so getSeed() can replay even a
    // clock-seeded run.
    seed(static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
}

uint32_t Random::next() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
    const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // Rotates right by 0 to 31; the mask turns a left shift of 32, undefined when rot is 0, into
    // 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

}  // namespace engine
