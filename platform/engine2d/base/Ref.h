// Reference counting for engine objects (nodes, actions, listeners, textures,
// frames). The model screens rely on:
//
// - `new` gives a count of 1, owned by whoever called new.
// - `create()` functions return an object already handed to the autorelease
//   pool: the pool drops that first reference at the end of the current frame
//   (or at `AutoreleasePool::drain()`), so an object that nobody retained by
//   then is deleted.
// - Containers retain what they hold: a parent its children, the scheduler's
//   action manager its actions, the event dispatcher its listeners, a sprite
//   its texture and frame, a cache its entries. Removing releases.
// - `retain()` / `release()` are the manual pair for anything else that keeps
//   a pointer beyond the frame.
//
// Main thread only, including the pool; the texture loader hands its results
// over as plain data, never as Ref objects.
#pragma once

#include <cassert>
#include <cstddef>
#include <vector>

namespace e2d {

class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() {
        assert(refCount_ > 0 && "retain on an object that was already freed");
        ++refCount_;
    }
    void release();
    // Hands one reference to the autorelease pool; returns this.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return refCount_; }

  protected:
    Ref() = default;
    virtual ~Ref();

  private:
    unsigned int refCount_ = 1;
};

// The pool that drops autoreleased references once per frame. One per process.
class AutoreleasePool {
  public:
    static void add(Ref* object);
    // Releases every object added so far (objects added while draining are
    // released in the same call).
    static void drain();
    static std::size_t size();
};

// Retains for the life of a scope; for code that must keep an object alive
// across a call that might release it.
template <typename T>
class RefGuard {
  public:
    explicit RefGuard(T* object) : object_(object) {
        if (object_ != nullptr) object_->retain();
    }
    ~RefGuard() {
        if (object_ != nullptr) object_->release();
    }
    RefGuard(const RefGuard&) = delete;
    RefGuard& operator=(const RefGuard&) = delete;

  private:
    T* object_;
};

}  // namespace e2d
