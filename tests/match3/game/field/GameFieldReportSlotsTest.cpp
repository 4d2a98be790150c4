// Walks the engine observer's slot table and fails for any report that the field leaves to
// the default that does nothing, unless it is on the list of reports still owed below. The
// list is explicit so that a new slot left unanswered fails at once, and each entry is taken
// off when its handler lands (the test also fails for an entry that is answered by now).

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "match3/engine/observer/ListenerSlots.h"
#include "match3/game/field/GameField.h"

namespace match3 {
namespace {

// Reports the field does not answer yet, by the area that owes them.
const std::set<std::string_view> Owed = {};

TEST(GameFieldReportSlotsTest, EveryReportIsAnsweredOrOwed) {
    std::vector<std::string_view> slots;
#define GAME_FIELD_SLOT_NAME(slot, name, role, partner, params, args) slots.push_back(#name);
    MATCH3_LISTENER_SLOTS(GAME_FIELD_SLOT_NAME)
#undef GAME_FIELD_SLOT_NAME
    const std::vector<std::string_view> unanswered = GameField::UnansweredReports();
    const std::set<std::string_view> open(unanswered.begin(), unanswered.end());
    for (std::string_view name : unanswered)
        EXPECT_TRUE(Owed.count(name)) << name << " is left unanswered";
    for (std::string_view name : Owed) {
        EXPECT_TRUE(open.count(name)) << name << " is answered now: take it off the list";
        EXPECT_NE(std::find(slots.begin(), slots.end(), name), slots.end())
            << name << " is no slot of the table";
    }
    // The walk itself sees the handlers: most slots are answered.
    EXPECT_LT(unanswered.size(), slots.size() / 4);
}

}  // namespace
}  // namespace match3
