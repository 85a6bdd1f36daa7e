// SPDX-License-Identifier: GPL-3.0-or-later
// Holds the references handed over by Ref::autorelease() until the end of the frame.
#pragma once

#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
  public:
    static AutoreleasePool& shared();

    void add(Ref* object);
    // Releases everything added so far; objects added while draining wait for the next drain.
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

  private:
    std::vector<Ref*> objects_;
    std::vector<Ref*> draining_;
};

}  // namespace engine
