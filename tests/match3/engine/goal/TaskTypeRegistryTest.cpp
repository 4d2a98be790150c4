// The registry against the golden table of every goal kind: ids in registration order,
// families, count masks and observed goal events, aliases, and which kinds are not built yet.

#include "match3/engine/goal/type/TaskTypeRegistry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/goal/TaskTypeGolden.h"
#include "match3/engine/goal/type/TaskType.h"
#include "match3/level/TaskTypeID.h"

namespace match3::testing {
namespace {

// Joins the ids with commas in the order the type lists them, so the comparison with the golden
// row is sensitive to order as well as content. A type that observes two events gives
// "first,second", with no comma at either end.
std::string eventsOf(const TaskType& type) {
    TaskType::EventList events;
    type.getObservedEvents(events);
    std::string out;
    for (const GoalEventType* e : events)
        out += (out.empty() ? "" : ",") + std::string(e->id);
    return out;
}

// Walks the registry and the golden table in step, so a goal kind that is added, removed or moved
// needs the same change in the table.
TEST(TaskTypeRegistryTest, EveryIdHasItsFamilyMaskAndObservedEventsInRegistrationOrder) {
    const auto& entries = TaskTypeRegistry::Entries();
    // Equal sizes are required before the loop, because the golden table is read with the
    // registry's index.
    ASSERT_EQ(entries.size(), TaskTypeGolden.size());
    std::set<std::string_view> ids(TaskTypeID::All.begin(), TaskTypeID::All.end());
    for (size_t i = 0; i < entries.size(); ++i) {
        const TaskTypeGoldenRow& row = TaskTypeGolden[i];
        const TaskTypeRegistry::Entry& entry = entries[i];
        SCOPED_TRACE(std::string(row.id));
        EXPECT_EQ(entry.id, row.id);
        EXPECT_EQ(entry.family, row.family);
        EXPECT_EQ(ids.count(entry.id), 1u) << "every registered id is a task type id";
        // Compares addresses: the lookup has to return the very entry in the list, not an equal
        // copy. That is why the entry is held by reference above.
        EXPECT_EQ(TaskTypeRegistry::Find(row.id), &entry);
        ASSERT_NE(entry.type, nullptr);
        EXPECT_EQ(entry.type->id(), row.id);
        EXPECT_EQ(entry.type->className(), row.family);
        EXPECT_EQ(entry.type->getCountMask(), row.mask);
        EXPECT_EQ(eventsOf(*entry.type), row.events);
        EXPECT_EQ(TaskTypeRegistry::Get(row.id), entry.type);
    }
}

TEST(TaskTypeRegistryTest, EveryGoalKindCounts) {
    for (const TaskTypeRegistry::Entry& entry : TaskTypeRegistry::Entries())
        EXPECT_NE(entry.type, nullptr) << entry.id;
    // A fixed total beside the comparison of sizes, so adding a goal kind means changing this
    // number too.
    EXPECT_EQ(TaskTypeRegistry::All().size(), 119u);
}

TEST(TaskTypeRegistryTest, AliasesLeadToTheirTargetsObjectAndOtherTextsFindNothing) {
    for (const auto& [alias, target] : TaskTypeAliasGolden) {
        // An alias has no entry of its own. Both lookups give the same address, and the id found
        // there is the target's.
        EXPECT_EQ(TaskTypeRegistry::Find(alias), TaskTypeRegistry::Find(target)) << alias;
        EXPECT_EQ(TaskTypeRegistry::Find(alias)->id, target);
    }
    EXPECT_EQ(TaskTypeRegistry::Get("fish")->id(), "fish");
    // Matching is exact: a capital letter or one letter too many is enough to find nothing, and
    // the lookup then returns null.
    for (std::string_view text : {"Red", "redd", "", "frogs"})
        EXPECT_EQ(TaskTypeRegistry::Find(text), nullptr) << text;
    // These two have separate objects although both answer to the same combination of chips. They
    // are not aliases.
    EXPECT_NE(TaskTypeRegistry::Get("mine_line"), TaskTypeRegistry::Get("line_mine"));
    EXPECT_NE(TaskTypeRegistry::Get("triple_blocker"), TaskTypeRegistry::Get("triple_blocker_x"));
    EXPECT_NE(TaskTypeRegistry::Get("bubble"), TaskTypeRegistry::Get("fish"));
}

TEST(TaskTypeRegistryTest, AFamilyWithoutMaskOrEventsFailsNamingItsClass) {
    // Overrides neither method and can still be instantiated, so leaving them out is no compile
    // error. It shows up only when they are called, as the two blocks below check.
    class Bare : public TaskType {
    public:
        Bare() : TaskType("bare", "TaskTypeBare") {}
    } bare;
    TaskType::EventList events;
    try {
        bare.getCountMask();
        // Reached only when the call returned without throwing. FAIL records the failure and
        // leaves the test.
        FAIL();
    } catch (const EngineInternalError& e) {
        // The message carries the class name given to the constructor as its second argument, not
        // the id "bare".
        EXPECT_STREQ(e.what(), "Task type TaskTypeBare does not define count mask");
    }
    try {
        bare.getObservedEvents(events);
        FAIL();
    } catch (const EngineInternalError& e) {
        EXPECT_STREQ(e.what(), "Task type TaskTypeBare does not define observed events");
    }
}

}  // namespace
}  // namespace match3::testing
