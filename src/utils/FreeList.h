#pragma once
// A per-class free list for objects that are created and dropped often. Take() hands out an
// idle object (or a new one); Give() takes it back without destroying it (the next Take sets
// its fields again).
//
// Each object lives in a slot whose header holds a generation that grows on every Give, so a
// holder that kept (object, generation) can tell that the object went back to the pool and
// may have been handed out again. In sanitizer builds an idle object's memory is poisoned
// (the header is not), so a stale holder touching the object itself is reported at once.

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

// GCC says AddressSanitizer is on with __SANITIZE_ADDRESS__, Clang with __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define GEMVALE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GEMVALE_ASAN 1
#endif
#endif

#if defined(GEMVALE_ASAN)
#include <sanitizer/asan_interface.h>
#define GEMVALE_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define GEMVALE_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define GEMVALE_POISON(p, n) ((void)(p), (void)(n))
#define GEMVALE_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace kestrel {

template <class T>
class FreeList {
public:
    // The one free list of class T for the whole program, made on first use and destroyed at
    // exit. For classes whose idle objects keep heap storage (a destroyed pool frees it, so
    // the leak checker stays quiet).
    static FreeList& Shared() {
        static FreeList list;
        return list;
    }
    // The same, never destroyed: for classes that long-lived static holders may still give
    // back during exit. Their idle objects must hold no heap storage.
    static FreeList& Immortal() {
        static FreeList* list = new FreeList();
        return *list;
    }

    FreeList() = default;
    FreeList(const FreeList&) = delete;
    FreeList& operator=(const FreeList&) = delete;
    ~FreeList() {
        for (Slot* s : idle_) {
            GEMVALE_UNPOISON(s->storage, sizeof(s->storage));
            object(s)->~T();
            delete s;
        }
    }

    T* Take() {
        if (idle_.empty()) {
            Slot* s = new Slot();
            return new (s->storage) T();
        }
        Slot* s = idle_.back();
        idle_.pop_back();
        GEMVALE_UNPOISON(s->storage, sizeof(s->storage));
        return object(s);
    }

    void Give(T* p) {
        Slot* s = slotOf(p);
        ++s->generation;
        idle_.push_back(s);
        GEMVALE_POISON(s->storage, sizeof(s->storage));
    }

    // How often the object went back to its pool; readable even while it is idle.
    static uint32_t generationOf(const T* p) { return slotOf(p)->generation; }
    size_t idleCount() const { return idle_.size(); }

private:
    static constexpr size_t kAlign = alignof(std::max_align_t) > alignof(T)
                                         ? alignof(std::max_align_t)
                                         : alignof(T);
    struct Slot {
        uint32_t generation = 0;
        // Whole alignment units, so the sanitizer's granules lie wholly inside the storage and
        // poisoning covers every byte of the object (a granule whose tail stays addressable
        // cannot be poisoned at all).
        alignas(kAlign) unsigned char storage[(sizeof(T) + kAlign - 1) / kAlign * kAlign];
    };
    static T* object(Slot* s) { return std::launder(reinterpret_cast<T*>(s->storage)); }
    static Slot* slotOf(const T* p) {
        return reinterpret_cast<Slot*>(const_cast<unsigned char*>(
            reinterpret_cast<const unsigned char*>(p) - offsetof(Slot, storage)));
    }

    std::vector<Slot*> idle_;
};

}  // namespace kestrel
