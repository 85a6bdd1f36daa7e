// SPDX-License-Identifier: GPL-3.0-or-later
// The process's 32-bit random numbers: seedable, so a round can be replayed.
#pragma once

#include <cstdint>

namespace engine {

class Random {
  public:
    static Random& shared();

    void seed(uint32_t seed);
    // Seeds from the wall clock (the default at start).
    void seedFromTime();
    uint32_t next();
    uint32_t getSeed() const { return seed_; }

  private:
    Random();
    uint32_t seed_ = 0;
    uint64_t state_ = 0;
};

}  // namespace engine
