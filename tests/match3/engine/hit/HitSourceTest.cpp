/*
 * Checks the destroy reason that HitSource gives for a source id and how its flag bits combine
 * into the queries jam, energycube, isDestroy and isIgnoreProtection. The hits come from
 * HitSource::Make or copy, and the tests hand them back with dispose, copies included.
 */
#include "match3/engine/hit/HitSource.h"

#include <gtest/gtest.h>

#include <string>

#include "match3/engine/observer/ChipDestroyReason.h"

using namespace match3;

namespace {

TEST(HitSourceTest, DestroyReasonOfEverySourceId) {
    // Ids 0 to 29; there is no id 3, and 23 serves both the magnet bump and the alternate line.
    const char* const reasons[] = {"match",   "bomb",  "line",  "other", "tint",  "other",
                                   "omni",    "other", "other", "match", "mine",  "omni",
                                   "other",   "other", "other", "other", "other", "other",
                                   "other",   "other", "other", "other", "other", "altline",
                                   "altbomb", "other", "other", "other", "other", "other"};
    // The id is the index into the table, so a reason has to stand at its id's position. The
    // unused id 3 still answers "other".
    for (int32_t id = 0; id < 30; ++id) {
        HitSource* hit = HitSource::Make(id, 0, 0, 0, nullptr);
        EXPECT_EQ(std::string(hit->getDestroyReason()->id()), reasons[id]) << "id " << id;
        hit->dispose();
    }
    // 30 is the first id past the table and falls back to the shared Other object, compared by
    // address.
    HitSource* outside = HitSource::Make(30, 0, 0, 0, nullptr);
    EXPECT_EQ(outside->getDestroyReason(), &ChipDestroyReason::Other);
    outside->dispose();
    EXPECT_EQ(HitSource::ID_MAGNET_BUMP, HitSource::ID_ALT_LINE_ARROW);
}

TEST(HitSourceTest, FlagsAndSeparateCopies) {
    HitSource* hit = HitSource::Make(HitSource::ID_MISSILE, 5, 7,
                                     HitSource::FLAG_JAM | HitSource::FLAG_DESTROY, nullptr);
    EXPECT_TRUE(hit->jam());
    EXPECT_FALSE(hit->energycube());
    EXPECT_TRUE(hit->isDestroy());
    EXPECT_TRUE(hit->isIgnoreProtection()) << "destroy alone lifts protection";
    HitSource* copy = hit->copy();
    // Writes to the copy must not reach the original, while the fields left alone keep the copied
    // values.
    copy->sourceId = HitSource::ID_NEIGHBOR;
    copy->tag = 8;
    EXPECT_EQ(hit->sourceId, HitSource::ID_MISSILE);
    EXPECT_EQ(hit->tag, 7);
    EXPECT_EQ(copy->colorMask, 5);
    EXPECT_EQ(copy->flags, hit->flags);
    copy->dispose();
    // The bypass flag lifts protection without destroy, so either flag is enough.
    hit->flags = HitSource::FLAG_BYPASS_PROTECTION | HitSource::FLAG_ENERGYCUBE;
    EXPECT_TRUE(hit->isIgnoreProtection());
    EXPECT_FALSE(hit->isDestroy());
    EXPECT_TRUE(hit->energycube());
    hit->dispose();
}

}  // namespace
