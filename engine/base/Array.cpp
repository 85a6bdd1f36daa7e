// SPDX-License-Identifier: GPL-3.0-or-later
// Reference-counted list.
#include "engine/base/Array.h"

#include <algorithm>

namespace engine {

// Keeps an ordered list of Ptr handles, so adding an object retains it, and removing it or
// clearing the list releases it, possibly destroying it. Searches compare addresses, not contents.
Array* Array::create() {
    Array* array = new Array();
    array->autorelease();
    return array;
}

void Array::addObject(Ref* object) {
    if (object)
        objects_.emplace_back(object);
}

void Array::removeObject(Ref* object) {
    // Only the first match is removed: an object added twice stays in the list once, still
    // retained.
    auto it = std::find_if(objects_.begin(), objects_.end(),
                           [object](const Ptr<Ref>& p) { return p.get() == object; });
    if (it != objects_.end())
        objects_.erase(it);
}

void Array::removeAllObjects() {
    objects_.clear();
}

bool Array::containsObject(const Ref* object) const {
    return std::any_of(objects_.begin(), objects_.end(),
                       [object](const Ptr<Ref>& p) { return p.get() == object; });
}

Ref* Array::objectAtIndex(size_t index) const {
    return index < objects_.size() ? objects_[index].get() : nullptr;
}

}  // namespace engine
