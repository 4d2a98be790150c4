#pragma once
// A per-class free list for objects that are created and dropped often. Take() hands out an
// idle object (or a new one); Give() takes it back. Each object carries a generation that
// grows on every return, so a holder that kept (object, generation) can tell that the object
// was returned and perhaps reused. In sanitizer builds an idle object's memory is poisoned,
// so a stale holder touching it is reported at once.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define GEMVALE_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define GEMVALE_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define GEMVALE_POISON(p, n) ((void)(p), (void)(n))
#define GEMVALE_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace kestrel {

// Base of pooled objects: the generation counts how often the object went back to its pool.
class Pooled {
public:
    uint32_t generation() const { return generation_; }

protected:
    void retire() { ++generation_; }

private:
    uint32_t generation_ = 0;
};

template <class T>
class FreeList {
public:
    FreeList() = default;
    FreeList(const FreeList&) = delete;
    FreeList& operator=(const FreeList&) = delete;
    ~FreeList() {
        for (T* p : idle_) {
            GEMVALE_UNPOISON(p, sizeof(T));
            delete p;
        }
    }

    // An idle object, or a new default-constructed one; the caller sets every field.
    T* Take() {
        if (idle_.empty()) return new T();
        T* p = idle_.back();
        idle_.pop_back();
        GEMVALE_UNPOISON(p, sizeof(T));
        return p;
    }

    void Give(T* p) {
        idle_.push_back(p);
        GEMVALE_POISON(p, sizeof(T));
    }

    size_t idleCount() const { return idle_.size(); }

private:
    std::vector<T*> idle_;
};

}  // namespace kestrel
