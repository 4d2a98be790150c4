/*
 * Exercises two sets of hit tags: plain tags, and tags paired with a cell. Both are handled
 * through a head pointer where null is the empty set, so each Add result must be stored and Reset
 * hands back null.
 */
#include "match3/engine/field/tagging/Tagged.h"

#include <gtest/gtest.h>

#include "match3/engine/field/tagging/CellTagged.h"
#include "match3/engine/hit/HitSource.h"

using namespace match3;

namespace {

TEST(TaggedTest, TagsSharingAMaskBitAreToldApartAndTagZeroIsNeverHeld) {
    Tagged* set = nullptr;
    EXPECT_FALSE(Tagged::ContainsTag(set, 1));
    set = Tagged::Add(set, 0);
    EXPECT_EQ(set, nullptr) << "tag 0 makes no set";
    set = Tagged::Add(set, 1);
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(Tagged::ContainsTag(set, 1));
    // Tags 1 and 33 are 32 apart and share a mask bit, so a matching bit alone must not count as a
    // match.
    EXPECT_FALSE(Tagged::ContainsTag(set, 33)) << "same mask bit, other tag";
    EXPECT_FALSE(Tagged::ContainsTag(set, 0));
    EXPECT_EQ(Tagged::Add(set, 1), set);
    set = Tagged::Add(set, 33);
    EXPECT_TRUE(Tagged::ContainsTag(set, 33));

    HitSource* hit = HitSource::Make(HitSource::ID_MATCH, 0, 33, 0, nullptr);
    EXPECT_TRUE(Tagged::Contains(set, *hit));
    // The tag is still 33 and still in the set; the flag alone makes the answer false.
    hit->flags = HitSource::FLAG_BYPASS_TAG;
    EXPECT_FALSE(Tagged::Contains(set, *hit));
    hit->dispose();

    Tagged* other = Tagged::AddFrom(nullptr, set);
    EXPECT_TRUE(Tagged::ContainsTag(other, 1));
    EXPECT_TRUE(Tagged::ContainsTag(other, 33));
    // Growing the copy must leave its source alone, so the two sets may not share their nodes.
    other = Tagged::Add(other, 65);
    EXPECT_FALSE(Tagged::ContainsTag(set, 65));
    EXPECT_EQ(Tagged::AddFrom(other, nullptr), other);
    EXPECT_EQ(Tagged::Reset(other), nullptr);
    EXPECT_EQ(Tagged::Reset(set), nullptr);
    EXPECT_EQ(Tagged::Reset(nullptr), nullptr);
}

TEST(CellTaggedTest, PairsOfTagAndCell) {
    int a = 0, b = 0;
    // Nothing behind these pointers is an EngineCell, so the set may compare them but must never
    // read through them.
    auto* cellA = reinterpret_cast<EngineCell*>(&a);
    auto* cellB = reinterpret_cast<EngineCell*>(&b);
    CellTagged* set = CellTagged::Add(nullptr, 4, cellA);
    EXPECT_TRUE(CellTagged::Contains(set, 4));
    EXPECT_TRUE(CellTagged::ContainsPair(set, 4, cellA));
    EXPECT_FALSE(CellTagged::ContainsPair(set, 4, cellB));
    EXPECT_FALSE(CellTagged::ContainsOther(set, 4, cellA));
    EXPECT_TRUE(CellTagged::ContainsOther(set, 4, cellB));
    EXPECT_FALSE(CellTagged::Contains(set, 36)) << "same mask bit, other tag";
    set = CellTagged::Add(set, 4, nullptr);
    EXPECT_TRUE(CellTagged::ContainsPair(set, 4, nullptr));
    // Null counts as a cell of its own: with (4, cellA) and (4, null) held, cellA now has another
    // partner under tag 4.
    EXPECT_TRUE(CellTagged::ContainsOther(set, 4, cellA));
    EXPECT_EQ(CellTagged::Add(set, 0, cellB), set);
    EXPECT_FALSE(CellTagged::Contains(set, 0));
    EXPECT_EQ(CellTagged::Reset(set), nullptr);
}

}  // namespace
