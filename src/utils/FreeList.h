#pragma once
// A per-class free list for objects that are created and dropped often. Take() hands out an
// idle object (or a new one); Give() takes it back without destroying it (the next Take sets
// its fields again).
//
// Each object lives in a slot whose header holds a generation that grows on every Take and
// every Give (odd while the object is handed out, even while it is idle), so a holder that kept
// (object, generation) can tell that the object went back to the pool and may have been handed
// out again, and a holder that kept only the pointer can still ask whether the object is live.
// In sanitizer builds an idle object's memory is poisoned (the header is not), so a stale
// holder touching the object itself is reported at once.
//
// The header also holds the program-wide take count at the object's last Take, so that a
// command that failed half-way can find what it took and left unowned (takenSince), and every
// slot is filed by its address (FreeListSlots), so that an object known only by a base class
// can be asked whether it is idle. Both cost nothing on the Take of an idle object beyond two
// counter steps; a slot is filed once, when the pool grows.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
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

// Every pool slot of the program, by the address range of its storage. The addresses are kept
// disguised (complemented), so that a slot nobody holds any more still shows as a leak to the
// leak checker.
class FreeListSlots {
public:
    // Whether the object lies in a pool slot that is idle now; an object outside every pool
    // (made with new, on the stack) is never idle. Reads only slot headers.
    static bool isIdle(const void* object) {
        const uintptr_t key = Disguise(object);
        const auto& slots = map();
        // The keys of lower addresses are higher: the first key not below the object's is the
        // slot starting at or before it.
        auto it = slots.lower_bound(key);
        if (it == slots.end())
            return false;
        const auto* start = static_cast<const unsigned char*>(Reveal(it->first));
        const auto* p = static_cast<const unsigned char*>(object);
        if (p >= start + it->second.size)
            return false;
        const auto* generation =
            reinterpret_cast<const uint32_t*>(start + it->second.generationOffset);
        return (*generation & 1u) == 0;
    }
    // The take count of the program: how many Takes all pools made so far.
    static uint64_t takeCount() { return clock(); }

private:
    template <class T>
    friend class FreeList;
    struct Entry {
        size_t size;
        ptrdiff_t generationOffset;  // from the storage to the slot's generation
    };
    static uintptr_t Disguise(const void* p) { return ~reinterpret_cast<uintptr_t>(p); }
    static void* Reveal(uintptr_t key) { return reinterpret_cast<void*>(~key); }
    // Never destroyed: pools destroyed at exit still unfile their slots.
    static std::map<uintptr_t, Entry>& map() {
        static auto* slots = new std::map<uintptr_t, Entry>();
        return *slots;
    }
    static uint64_t& clock() {
        static uint64_t count = 0;
        return count;
    }
};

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
            FreeListSlots::map().erase(FreeListSlots::Disguise(s->storage));
            delete s;
        }
    }

    T* Take() {
        if (idle_.empty()) {
            Slot* s = new Slot();
            constexpr ptrdiff_t generationOffset =
                static_cast<ptrdiff_t>(offsetof(Slot, generation)) -
                static_cast<ptrdiff_t>(offsetof(Slot, storage));
            FreeListSlots::map().emplace(
                FreeListSlots::Disguise(s->storage),
                FreeListSlots::Entry{sizeof(s->storage), generationOffset});
            all_.push_back(FreeListSlots::Disguise(s));
            stamp(s);
            return new (s->storage) T();
        }
        Slot* s = idle_.back();
        idle_.pop_back();
        stamp(s);
        GEMVALE_UNPOISON(s->storage, sizeof(s->storage));
        return object(s);
    }

    void Give(T* p) {
        Slot* s = slotOf(p);
        ++s->generation;
        idle_.push_back(s);
        GEMVALE_POISON(s->storage, sizeof(s->storage));
    }

    // How often the object was handed out and went back; readable even while it is idle.
    static uint32_t generationOf(const T* p) { return slotOf(p)->generation; }
    // Whether the object is handed out now; readable even while it is idle.
    static bool isLive(const T* p) { return (slotOf(p)->generation & 1u) != 0; }
    size_t idleCount() const { return idle_.size(); }
    // Calls f with each object of this pool that is handed out now and was taken after the
    // program's take count was `mark` (FreeListSlots::takeCount). For failure paths only: it
    // visits every slot of the pool.
    template <class F>
    void takenSince(uint64_t mark, F&& f) const {
        for (uintptr_t key : all_) {
            Slot* s = static_cast<Slot*>(FreeListSlots::Reveal(key));
            if ((s->generation & 1u) != 0 && s->taken > mark)
                f(object(s));
        }
    }

private:
    static constexpr size_t kAlign = alignof(std::max_align_t) > alignof(T)
                                         ? alignof(std::max_align_t)
                                         : alignof(T);
    struct Slot {
        uint32_t generation = 0;
        uint64_t taken = 0;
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

    static void stamp(Slot* s) {
        ++s->generation;
        s->taken = ++FreeListSlots::clock();
    }

    std::vector<Slot*> idle_;
    // Every slot this pool made, live or idle, disguised as in FreeListSlots.
    std::vector<uintptr_t> all_;
};

}  // namespace kestrel
