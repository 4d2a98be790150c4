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
// counter steps.
//
// The slots come in blocks, each twice the size of the last up to a cap, made and filed once
// when the pool runs out: a pool whose peak grows allocates a few times, not once per object.
// Sanitizer builds make one slot per block, so that a live object nobody holds any more still
// shows as a leak on its own.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <new>
#include <typeinfo>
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

// Every block of pool slots of the program, by its address range. The addresses are kept
// disguised (complemented), so that a block nobody holds any more still shows as a leak to the
// leak checker.
class FreeListSlots {
public:
    // Whether the object lies in a pool slot that is idle now (a slot not handed out yet counts
    // as idle); an object outside every pool (made with new, on the stack) or a pointer into a
    // slot's header is never idle. Reads only slot headers.
    static bool isIdle(const void* object) {
        const uintptr_t key = Disguise(object);
        const auto& blocks = map();
        // The keys of lower addresses are higher: the first key not below the object's is the
        // block starting at or before it.
        auto it = blocks.lower_bound(key);
        if (it == blocks.end())
            return false;
        const Entry& block = it->second;
        const auto* start = static_cast<const unsigned char*>(Reveal(it->first));
        const auto* p = static_cast<const unsigned char*>(object);
        const size_t offset = static_cast<size_t>(p - start);
        if (offset >= block.size)
            return false;
        const size_t inSlot = offset % block.slotSize;
        if (inSlot < block.storageOffset || inSlot >= block.storageOffset + block.storageSize)
            return false;
        const auto* generation =
            reinterpret_cast<const uint32_t*>(p - inSlot + block.generationOffset);
        return (*generation & 1u) == 0;
    }
    // The take count of the program: how many Takes all pools made so far.
    static uint64_t takeCount() { return clock(); }
    // The classes (as typeid names) of the objects of all pools that are handed out now and
    // were taken after the program's take count was `mark`, one entry per object: what a run
    // that should end with everything given back still holds. Visits every slot of the
    // program; for checks at the end of a run only.
    static std::vector<const char*> liveTakenSince(uint64_t mark) {
        std::vector<const char*> live;
        for (const auto& [key, block] : map()) {
            const auto* start = static_cast<const unsigned char*>(Reveal(key));
            for (size_t at = 0; at < block.size; at += block.slotSize) {
                uint32_t generation;
                uint64_t taken;
                std::memcpy(&generation, start + at + block.generationOffset, sizeof generation);
                std::memcpy(&taken, start + at + block.takenOffset, sizeof taken);
                if ((generation & 1u) != 0 && taken > mark)
                    live.push_back(block.typeName);
            }
        }
        return live;
    }

private:
    template <class T>
    friend class FreeList;
    // A block's layout: its slots lie end to end from its start.
    struct Entry {
        size_t size;  // of the whole block
        size_t slotSize;
        size_t storageOffset;  // from a slot's start
        size_t storageSize;
        size_t generationOffset;  // from a slot's start
        size_t takenOffset;       // from a slot's start
        const char* typeName;     // of the pool's class
    };
    static uintptr_t Disguise(const void* p) { return ~reinterpret_cast<uintptr_t>(p); }
    static void* Reveal(uintptr_t key) { return reinterpret_cast<void*>(~key); }
    // Never destroyed: pools destroyed at exit still unfile their blocks.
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
    // Destroys the idle objects and frees every block whose objects are all idle; a block with
    // a live object stays, filed.
    ~FreeList() {
        for (Slot* s : idle_) {
            GEMVALE_UNPOISON(s->storage, sizeof(s->storage));
            object(s)->~T();
        }
        for (const Block& block : blocks_) {
            Slot* first = static_cast<Slot*>(FreeListSlots::Reveal(block.key));
            const size_t made = &block == &blocks_.back() ? fresh_ : block.count;
            bool live = false;
            for (size_t i = 0; i < made && !live; ++i)
                live = (first[i].generation & 1u) != 0;
            if (live)
                continue;
            GEMVALE_UNPOISON(first, block.count * sizeof(Slot));
            FreeListSlots::map().erase(block.key);
            delete[] first;
        }
    }

    T* Take() {
        if (idle_.empty()) [[unlikely]]
            return takeFresh();
        Slot* s = idle_.back();
        idle_.pop_back();
        stamp(s);
        GEMVALE_UNPOISON(s->storage, sizeof(s->storage));
        return object(s);
    }

    void Give(T* p) {
        Slot* s = slotOf(p);
        ++s->generation;
        // The idle list has room for every slot, so the growing append is never reached; it
        // stays out of line so that the plain append saves no registers for it.
        if (idle_.size() == idle_.capacity()) [[unlikely]]
            appendGrowing(s);
        else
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
        for (const Block& block : blocks_) {
            Slot* first = static_cast<Slot*>(FreeListSlots::Reveal(block.key));
            const size_t made = &block == &blocks_.back() ? fresh_ : block.count;
            for (size_t i = 0; i < made; ++i) {
                Slot* s = first + i;
                if ((s->generation & 1u) != 0 && s->taken > mark)
                    f(object(s));
            }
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

#if defined(GEMVALE_ASAN)
    static constexpr size_t kFirstBlock = 1;
    static constexpr size_t kLargestBlock = 1;
#else
    // About a kilobyte at first, doubling up to 64 KiB.
    static constexpr size_t kFirstBlock = sizeof(Slot) < 1024 ? 1024 / sizeof(Slot) : 1;
    static constexpr size_t kLargestBlock = 65536 / sizeof(Slot) > kFirstBlock
                                                ? 65536 / sizeof(Slot)
                                                : kFirstBlock;
#endif

    // Hands out the next slot that was never taken, making a block when the last one is used
    // up. Fresh slots go out in address order and only while no slot is idle, so the blocks
    // list the slots in the order of their first Take. Out of line: a pool reaches it only
    // while its peak grows, and inlined it would cost every Take of an idle object.
    [[gnu::noinline]] T* takeFresh() {
        if (blocks_.empty() || fresh_ == blocks_.back().count)
            addBlock();
        Slot* s = static_cast<Slot*>(FreeListSlots::Reveal(blocks_.back().key)) + fresh_;
        ++fresh_;
        stamp(s);
        GEMVALE_UNPOISON(s->storage, sizeof(s->storage));
        return new (s->storage) T();
    }

    [[gnu::noinline]] void appendGrowing(Slot* s) {
        idle_.push_back(s);
    }

    void addBlock() {
        const size_t count =
            blocks_.empty() ? kFirstBlock
                            : (blocks_.back().count * 2 < kLargestBlock ? blocks_.back().count * 2
                                                                        : kLargestBlock);
        Slot* first = new Slot[count];
        for (size_t i = 0; i < count; ++i)
            GEMVALE_POISON(first[i].storage, sizeof(first[i].storage));
        FreeListSlots::map().emplace(
            FreeListSlots::Disguise(first),
            FreeListSlots::Entry{count * sizeof(Slot), sizeof(Slot), offsetof(Slot, storage),
                                 sizeof(Slot::storage), offsetof(Slot, generation),
                                 offsetof(Slot, taken), typeid(T).name()});
        blocks_.push_back(Block{FreeListSlots::Disguise(first), count});
        slotCount_ += count;
        // Every slot fits in the idle list at once, so Give never grows it.
        if (idle_.capacity() < slotCount_)
            idle_.reserve(slotCount_ > 2 * idle_.capacity() ? slotCount_ : 2 * idle_.capacity());
        fresh_ = 0;
    }

    // One block of slots, disguised as in FreeListSlots.
    struct Block {
        uintptr_t key;
        size_t count;
    };

    std::vector<Slot*> idle_;
    // Every block this pool made, in order.
    std::vector<Block> blocks_;
    // The slots of the last block handed out so far.
    size_t fresh_ = 0;
    size_t slotCount_ = 0;
};

}  // namespace kestrel
