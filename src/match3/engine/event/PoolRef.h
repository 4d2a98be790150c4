#pragma once
// A plain reference to a pooled object that remembers the object's pool generation. Holders
// that keep a pooled object across time (a queued event, a capture) read it through get(),
// which gives nullptr once the object went back to its pool, so a recycled object is never
// acted on by a stale holder. The generation is read from the pool slot's header, which stays
// readable (unpoisoned) while the object is idle.

#include <cstdint>

#include "utils/FreeList.h"

namespace match3 {

template <class T>
class PoolRef {
public:
    PoolRef() = default;
    PoolRef(T* object)  // NOLINT: implicit on purpose, holders assign pointers
        : object_(object), generation_(object ? kestrel::FreeList<T>::generationOf(object) : 0) {}

    // The object while it is still the one that was stored, else nullptr.
    T* get() const {
        if (object_ && kestrel::FreeList<T>::generationOf(object_) == generation_)
            return object_;
        return nullptr;
    }
    void reset() {
        object_ = nullptr;
        generation_ = 0;
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    // Whether this refers to that very object (and it was not recycled since).
    bool is(const T* object) const { return object && get() == object; }

private:
    T* object_ = nullptr;
    uint32_t generation_ = 0;
};

}  // namespace match3
