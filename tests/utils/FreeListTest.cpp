#include "utils/FreeList.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#if GEMVALE_POISON_DISPOSED
#include <sanitizer/asan_interface.h>
#endif

namespace {

struct Pooled {
    int64_t value = 0;
};

TEST(FreeListTest, GivenObjectsAreReusedWithANewGeneration) {
    kestrel::FreeList<Pooled> list;
    Pooled* a = list.Take();
    a->value = 5;
    const uint32_t generation = kestrel::FreeList<Pooled>::generationOf(a);
    list.Give(a);
    EXPECT_EQ(list.idleCount(), 1u);
    EXPECT_EQ(kestrel::FreeList<Pooled>::generationOf(a), generation + 1);
#if GEMVALE_POISON_DISPOSED
    // Sanitizer builds (GCC or Clang) poison an idle object, so a stale holder is caught.
    EXPECT_TRUE(__asan_address_is_poisoned(&a->value));
#endif
    Pooled* b = list.Take();
    EXPECT_EQ(b, a);
#if GEMVALE_POISON_DISPOSED
    EXPECT_FALSE(__asan_address_is_poisoned(&b->value));
#endif
    list.Give(b);
}

// A pooled object known by either of its bases, as the engine's pieces are.
struct Head {
    int64_t head = 0;
};
struct Tail {
    int64_t tail = 0;
};
struct Piece : Head, Tail {
    int64_t body[5] = {};
};

// Enough objects to fill several of the pool's blocks.
constexpr size_t kMany = 3000;

TEST(FreeListTest, EveryObjectOfAGrowingPoolIsDistinctAndReused) {
    kestrel::FreeList<Piece> list;
    std::vector<Piece*> taken;
    for (size_t i = 0; i < kMany; ++i) {
        taken.push_back(list.Take());
        taken.back()->body[0] = static_cast<int64_t>(i);
    }
    const std::set<Piece*> distinct(taken.begin(), taken.end());
    EXPECT_EQ(distinct.size(), kMany);
    for (size_t i = 0; i < kMany; ++i)
        EXPECT_EQ(taken[i]->body[0], static_cast<int64_t>(i));
    for (Piece* p : taken)
        list.Give(p);
    EXPECT_EQ(list.idleCount(), kMany);
    // The last given comes out first, and a pool with idle objects makes no new ones.
    EXPECT_EQ(list.Take(), taken.back());
    std::set<Piece*> again{taken.back()};
    for (size_t i = 1; i < kMany; ++i)
        again.insert(list.Take());
    EXPECT_EQ(again, distinct);
    EXPECT_EQ(list.idleCount(), 0u);
    for (Piece* p : taken)
        list.Give(p);
}

TEST(FreeListTest, IsIdleReadsTheSlotOfAnyPointerIntoAPooledObject) {
    kestrel::FreeList<Piece> list;
    std::vector<Piece*> taken;
    for (size_t i = 0; i < kMany; ++i)
        taken.push_back(list.Take());
    for (size_t i = 0; i < kMany; i += 2)
        list.Give(taken[i]);
    for (size_t i = 0; i < kMany; ++i) {
        const bool idle = i % 2 == 0;
        Piece* p = taken[i];
        EXPECT_EQ(kestrel::FreeListSlots::isIdle(p), idle) << i;
        EXPECT_EQ(kestrel::FreeListSlots::isIdle(static_cast<Tail*>(p)), idle) << i;
        EXPECT_EQ(kestrel::FreeListSlots::isIdle(&p->body[4]), idle) << i;
        EXPECT_EQ(kestrel::FreeList<Piece>::isLive(p), !idle) << i;
    }
    // Outside every pool: on the stack, from new, and in a slot's header before its object.
    Piece local;
    const auto made = std::make_unique<Piece>();
    EXPECT_FALSE(kestrel::FreeListSlots::isIdle(&local));
    EXPECT_FALSE(kestrel::FreeListSlots::isIdle(made.get()));
    EXPECT_FALSE(kestrel::FreeListSlots::isIdle(reinterpret_cast<const unsigned char*>(taken[0]) -
                                                sizeof(uint32_t)));
    for (size_t i = 1; i < kMany; i += 2)
        list.Give(taken[i]);
}

TEST(FreeListTest, TakenSinceVisitsTheLiveObjectsTakenAfterTheMarkInTheOrderFirstTaken) {
    kestrel::FreeList<Piece> list;
    std::vector<Piece*> before;
    for (size_t i = 0; i < 100; ++i)
        before.push_back(list.Take());
    for (size_t i = 0; i < 50; ++i)
        list.Give(before[i]);
    const uint64_t mark = kestrel::FreeListSlots::takeCount();
    // The 50 idle objects come back first (the last given first), then fresh ones.
    std::vector<Piece*> after;
    for (size_t i = 0; i < kMany; ++i)
        after.push_back(list.Take());
    list.Give(after[7]);
    std::vector<Piece*> expected;
    for (size_t i = 0; i < 50; ++i)
        expected.push_back(before[i]);
    for (size_t i = 50; i < kMany; ++i)
        expected.push_back(after[i]);
    std::vector<Piece*> seen;
    list.takenSince(mark, [&seen](Piece* p) { seen.push_back(p); });
    std::erase(expected, after[7]);
    EXPECT_EQ(seen, expected);
    for (size_t i = 50; i < 100; ++i)
        list.Give(before[i]);
    for (size_t i = 0; i < kMany; ++i) {
        if (i != 7)
            list.Give(after[i]);
    }
    seen.clear();
    list.takenSince(0, [&seen](Piece* p) { seen.push_back(p); });
    EXPECT_TRUE(seen.empty());
}

#if GEMVALE_POISON_DISPOSED
template <size_t N>
struct Bytes {
    unsigned char bytes[N] = {};
};

// Every byte of an idle object is poisoned, also for objects whose size is not a multiple of
// the sanitizer's 8-byte granule (a granule whose tail stays addressable cannot be poisoned).
template <size_t N>
void expectWhollyPoisoned() {
    kestrel::FreeList<Bytes<N>> list;
    Bytes<N>* p = list.Take();
    list.Give(p);
    for (size_t i = 0; i < N; ++i)
        EXPECT_TRUE(__asan_address_is_poisoned(p->bytes + i)) << "size " << N << ", byte " << i;
    Bytes<N>* again = list.Take();
    for (size_t i = 0; i < N; ++i)
        EXPECT_FALSE(__asan_address_is_poisoned(again->bytes + i))
            << "size " << N << ", byte " << i;
    list.Give(again);
}

TEST(FreeListTest, IdleObjectsOfAnySizeArePoisonedWhole) {
    expectWhollyPoisoned<1>();
    expectWhollyPoisoned<4>();
    expectWhollyPoisoned<12>();
    expectWhollyPoisoned<20>();
}
#endif

}  // namespace
