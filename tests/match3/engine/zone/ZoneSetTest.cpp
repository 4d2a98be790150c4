#include "match3/engine/zone/ZoneSet.h"

#include <gtest/gtest.h>

#include "match3/engine/zone/EngineZone.h"

using namespace match3;

namespace {

TEST(ZoneSetTest, AZoneUnderATakenNameReplacesAndReleasesTheOldOne) {
    ZoneSet zones;
    EngineZone* first = EngineZone::Make(0, 0, 2, 2);
    EngineZone* second = EngineZone::Make(5, 5, 1, 1);
    first->addRef();  // the test's own hold, to watch the count
    zones.add("Start", first);
    EXPECT_EQ(first->refs(), 2);
    zones.add("Start", second);
    EXPECT_EQ(first->refs(), 1);
    EXPECT_EQ(zones.getZone("Start"), second);
    EXPECT_EQ(second->left, 1) << "normalised";
    EXPECT_EQ(zones.getZone("start"), nullptr);
    zones.reset();
    EXPECT_EQ(zones.getZone("Start"), nullptr);
    first->removeRef();
}

}  // namespace
