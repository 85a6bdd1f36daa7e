// SPDX-License-Identifier: GPL-3.0-or-later
// Reference counting and the frame's autorelease pool.
#include "engine/base/Ref.h"

#include <algorithm>
#include <cassert>

#include "engine/base/AutoreleasePool.h"

namespace engine {

namespace {
int64_t liveCount = 0;
}

Ref::Ref() {
    ++liveCount;
}

Ref::~Ref() {
    --liveCount;
}

void Ref::retain() {
    ++referenceCount_;
}

void Ref::release() {
    assert(referenceCount_ > 0);
    if (--referenceCount_ == 0)
        delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::shared().add(this);
    return this;
}

int64_t Ref::getLiveCount() {
    return liveCount;
}

AutoreleasePool& AutoreleasePool::shared() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) {
    if (object)
        objects_.push_back(object);
}

void AutoreleasePool::drain() {
    // Swap first: a destructor may autorelease new objects, which belong to the next frame.
    draining_.swap(objects_);
    for (Ref* object : draining_) object->release();
    draining_.clear();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
