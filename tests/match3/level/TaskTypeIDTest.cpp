/*
 * Pins the id strings behind the TaskTypeID constants and checks that the alias table and the list
 * of all ids stay consistent.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "match3/level/TaskTypeID.h"

namespace match3 {
namespace {

// These constants cannot be derived from their names, so each string is compared literally.
TEST(TaskTypeIDTest, NamedConstantsThatDifferFromTheirIds) {
    EXPECT_EQ(TaskTypeID::UseBonus, "bonus");
    EXPECT_EQ(TaskTypeID::Frog, "frog_any");
    EXPECT_EQ(TaskTypeID::EnergycubeReceiver, "energy_cube_reciever");
    EXPECT_EQ(TaskTypeID::FossilPiece, "fossil");
    EXPECT_EQ(TaskTypeID::JamReceiver, "jam_reciever");
    EXPECT_EQ(TaskTypeID::PlateTripleBlocker, "triple_blocker");
    EXPECT_EQ(TaskTypeID::Walk, "road_walk");
    EXPECT_EQ(TaskTypeID::Golden, "gold_tile");
    EXPECT_EQ(TaskTypeID::GoldenX, "gold_tile_x");
    EXPECT_EQ(TaskTypeID::PlateTripleBlockerX, "triple_blocker_x");
}

TEST(TaskTypeIDTest, AliasesPointIntoAllButAreNotInIt) {
    EXPECT_EQ(TaskTypeID::ResolveAltName("frog"), std::optional<std::string_view>("frog_any"));
    EXPECT_EQ(TaskTypeID::ResolveAltName("clam"), std::optional<std::string_view>("pearl"));
    // An id that is already current resolves to nothing, not to itself, so a caller has to keep
    // the original name in that case.
    EXPECT_EQ(TaskTypeID::ResolveAltName("pearl"), std::nullopt);
    for (const auto& alt : TaskTypeID::AltNames) {
        const auto& all = TaskTypeID::All;
        // Aliases and ids must stay disjoint, and an alias must lead to a listed id.
        EXPECT_EQ(std::find(all.begin(), all.end(), alt.alias), all.end());
        EXPECT_NE(std::find(all.begin(), all.end(), alt.id), all.end());
    }
}

}  // namespace
}  // namespace match3
