// SPDX-License-Identifier: GPL-3.0-or-later
// A reference-counted list of Ref objects; it retains what it holds.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Array : public Ref {
  public:
    static Array* create();  // auto-released

    void addObject(Ref* object);  // null is ignored
    void removeObject(Ref* object);
    void removeAllObjects();
    bool containsObject(const Ref* object) const;
    Ref* objectAtIndex(size_t index) const;  // null when out of range
    size_t count() const { return objects_.size(); }
    const std::vector<Ptr<Ref>>& getObjects() const { return objects_; }

  private:
    std::vector<Ptr<Ref>> objects_;
};

}  // namespace engine
