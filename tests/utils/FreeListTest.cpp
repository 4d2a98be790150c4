#include "utils/FreeList.h"

#include <gtest/gtest.h>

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

}  // namespace
