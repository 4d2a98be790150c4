/*
 * Checks that text ids map to shared constant objects: a lookup gives the address of the one
 * object for an id, matches case exactly and returns nullptr for an unknown id. The list tests
 * send each entry back through its lookup and collect the ids in a set, which would come out
 * smaller than the list if two entries had the same id.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "match3/level/GravityHintMode.h"
#include "match3/level/LevelMode.h"
#include "match3/level/LevelTaskType.h"
#include "match3/level/TaskTypeID.h"

namespace match3 {
namespace {

TEST(LevelModeTest, Lookup) {
    EXPECT_EQ(LevelMode::Find("cats"), &LevelMode::CatsBusket);
    EXPECT_EQ(LevelMode::Find("CATS"), nullptr);
    EXPECT_EQ(LevelMode::Find("jam_reciever"), &LevelMode::JamReciever);
    EXPECT_EQ(LevelMode::Find(""), nullptr);
    EXPECT_EQ(LevelMode::All.front(), &LevelMode::Tiles);
    EXPECT_EQ(LevelMode::All.back(), &LevelMode::Book);
    std::set<std::string_view> ids;
    for (const LevelMode* mode : LevelMode::All) {
        EXPECT_EQ(LevelMode::Find(mode->id), mode);
        ids.insert(mode->id);
    }
    EXPECT_EQ(ids.size(), 36u);
}

TEST(GravityHintModeTest, Lookup) {
    EXPECT_EQ(GravityHintMode::Find("auto"), &GravityHintMode::Auto);
    EXPECT_EQ(GravityHintMode::Find("always"), &GravityHintMode::Always);
    EXPECT_EQ(GravityHintMode::Find("never"), &GravityHintMode::Never);
    EXPECT_EQ(GravityHintMode::Find(""), nullptr);
    EXPECT_EQ(GravityHintMode::Find("Auto"), nullptr);
}

TEST(LevelTaskTypeTest, OneTypePerEngineIdInOrder) {
    const auto& all = LevelTaskType::All();
    // ASSERT stops the test on a wrong size, since front() and back() below need a list that is
    // not empty.
    ASSERT_EQ(all.size(), 119u);
    EXPECT_EQ(all.front()->id, "make_bonus");
    EXPECT_EQ(all.back()->id, "dog");
    std::set<std::string_view> ids;
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->id, TaskTypeID::All[i]);
        EXPECT_EQ(LevelTaskType::Find(all[i]->id), all[i]);
        ids.insert(all[i]->id);
    }
    EXPECT_EQ(ids.size(), 119u);
    EXPECT_EQ(&LevelTaskType::All(), &all);
}

TEST(LevelTaskTypeTest, AliasesAreNotFound) {
    // The hit for frog_any shows that the table is filled, so the misses below come from the ids
    // themselves.
    ASSERT_NE(LevelTaskType::Find("frog_any"), nullptr);
    EXPECT_EQ(LevelTaskType::Find("frog"), nullptr);
    EXPECT_EQ(LevelTaskType::Find("clam"), nullptr);
    EXPECT_EQ(LevelTaskType::Find("Dog"), nullptr);
}

}  // namespace
}  // namespace match3
