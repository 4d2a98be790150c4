#include "utils/FreeList.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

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
