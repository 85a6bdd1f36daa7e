// SPDX-License-Identifier: GPL-3.0-or-later
// Intrusive reference counting shared by nodes, actions, textures and touches.
// A new object has one reference; autorelease() hands that reference to the pool,
// which drops it at the end of the frame unless someone retained the object.
#pragma once

#include <cstdint>

namespace engine {

class Ref {
  public:
    Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    uint32_t getReferenceCount() const { return referenceCount_; }

    // Live Ref objects in the process; tests use it to find leaks.
    static int64_t getLiveCount();

  private:
    uint32_t referenceCount_ = 1;
};

// Strong handle: retains on copy/assignment, releases on destruction.
template <class T>
class Ptr {
  public:
    Ptr() = default;
    Ptr(T* object) : object_(object) {
        if (object_)
            object_->retain();
    }
    Ptr(const Ptr& other) : Ptr(other.object_) {}
    Ptr(Ptr&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    template <class U>
    Ptr(const Ptr<U>& other) : Ptr(other.get()) {}
    ~Ptr() { reset(); }

    Ptr& operator=(T* object) {
        if (object)
            object->retain();
        T* old = object_;
        object_ = object;
        if (old)
            old->release();
        return *this;
    }
    Ptr& operator=(const Ptr& other) { return *this = other.object_; }
    Ptr& operator=(Ptr&& other) noexcept {
        if (this != &other) {
            T* old = object_;
            object_ = other.object_;
            other.object_ = nullptr;
            if (old)
                old->release();
        }
        return *this;
    }

    void reset() {
        T* old = object_;
        object_ = nullptr;
        if (old)
            old->release();
    }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const T* other) const { return object_ == other; }
    bool operator!=(const T* other) const { return object_ != other; }

  private:
    T* object_ = nullptr;
};

}  // namespace engine
