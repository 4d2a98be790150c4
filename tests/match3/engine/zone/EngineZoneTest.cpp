#include <gtest/gtest.h>

#include "error/Error.h"
#include "match3/engine/zone/EngineZone.h"

namespace match3 {
namespace {

TEST(EngineZoneTest, MakeAndResizeNormalise) {
    EngineZone* zone = EngineZone::Make(4, 5, 2, 3);
    zone->addRef();
    EXPECT_EQ(zone->left, 2);
    EXPECT_EQ(zone->top, 3);
    EXPECT_EQ(zone->right, 4);
    EXPECT_EQ(zone->bottom, 5);
    EXPECT_TRUE(zone->contains(2, 5));
    EXPECT_FALSE(zone->contains(5, 3));
    zone->resize(-3, 0, 0, -4);  // narrowed past each other: left 5 > right 4, bottom 1 < top 3
    EXPECT_EQ(zone->left, 4);
    EXPECT_EQ(zone->right, 5);
    EXPECT_EQ(zone->top, 1);
    EXPECT_EQ(zone->bottom, 3);
    zone->removeRef();
}

TEST(EngineZoneTest, LastReferenceReturnsTheZoneToThePool) {
    EngineZone* first = EngineZone::Make(0, 0, 1, 1);
    first->addRef();
    first->addRef();
    const uint32_t generation = EngineZone::GenerationOf(first);
    first->removeRef();
    EXPECT_EQ(EngineZone::GenerationOf(first), generation);
    first->removeRef();
    EXPECT_EQ(EngineZone::GenerationOf(first), generation + 1);

    EngineZone* again = EngineZone::Make(7, 8, 9, 10);
    EXPECT_EQ(again, first);  // most recently released first
    EXPECT_EQ(again->refs(), 0);
    EXPECT_EQ(again->left, 7);
    again->addRef();
    again->removeRef();
}

TEST(EngineZoneTest, ReleasingWithoutReferenceIsDoubleFree) {
    EngineZone* zone = EngineZone::Make(0, 0, 0, 0);
    try {
        zone->removeRef();
        ADD_FAILURE() << "no error";
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "double free");
    }
    // The failed release left the count at -1; bring it to 1 and give the zone back.
    zone->addRef();
    zone->addRef();
    zone->removeRef();
    EngineZone* again = EngineZone::Make(0, 0, 0, 0);
    EXPECT_EQ(again, zone);
    again->addRef();
    again->removeRef();
}

}  // namespace
}  // namespace match3
