/*
 * Frees an object when its reference count reaches zero, and holds a shared list of objects whose
 * release waits for drain().
 */
#include "engine2d/base/Ref.h"

namespace e2d {
namespace {

std::vector<Ref*>& pool() {
    static std::vector<Ref*> objects;
    return objects;
}

}  // namespace

Ref::~Ref() = default;

void Ref::release() {
    assert(refCount_ > 0 && "release on an object that was already freed");
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::add(this);
    return this;
}

void AutoreleasePool::add(Ref* object) { pool().push_back(object); }

void AutoreleasePool::drain() {
    while (!pool().empty()) {
        // Swapping the list out lets destructors autorelease more objects during the loop; the
        // outer loop then releases those too.
        std::vector<Ref*> objects;
        objects.swap(pool());
        for (Ref* object : objects) object->release();
    }
}

std::size_t AutoreleasePool::size() { return pool().size(); }

}  // namespace e2d
