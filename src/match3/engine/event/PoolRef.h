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

namespace match3 {

// A hold of an object known by its base class while it lives in the free list of its own
// class (covers and tiles of many kinds). The object's kind supplies, while it is alive, the
// function that reads its pool generation; without one (an object outside any pool) the hold
// acts as a plain pointer.
template <class Base>
class BasePoolRef {
public:
    using GenerationFn = uint32_t (*)(const Base*);

    // The object may be idle (poisoned in sanitizer builds) when a holder asks: the cast only
    // converts the pointer, so the sanitizer's dynamic type check, which reads the object,
    // stays off here.
    template <class Kind>
    __attribute__((no_sanitize("vptr"))) static uint32_t GenerationOf(const Base* object) {
        return kestrel::FreeList<Kind>::generationOf(static_cast<const Kind*>(object));
    }

    BasePoolRef() = default;
    BasePoolRef(Base* object, GenerationFn generationOf)
        : object_(object),
          generationOf_(object ? generationOf : nullptr),
          generation_(object && generationOf ? generationOf(object) : 0) {}

    // The object while it is still the one that was stored, else nullptr.
    Base* get() const {
        if (object_ && (!generationOf_ || generationOf_(object_) == generation_))
            return object_;
        return nullptr;
    }
    void reset() { *this = BasePoolRef(); }

private:
    Base* object_ = nullptr;
    GenerationFn generationOf_ = nullptr;
    uint32_t generation_ = 0;
};

}  // namespace match3
