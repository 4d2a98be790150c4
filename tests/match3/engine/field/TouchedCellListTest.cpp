#include "match3/engine/field/TouchedCellList.h"

#include <gtest/gtest.h>

#include <vector>

#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/EngineCellSet.h"

using namespace match3;

namespace {

std::vector<EngineCell*> Listed(const TouchedCellList& list) {
    return {list.begin(), list.end()};
}

// Pushes and reserved batches keep one order across the room's growth, and a clear keeps the
// room: a batch after it starts at the first slot.
TEST(TouchedCellListTest, PushesAndReservedBatchesKeepTheirOrderAcrossGrowth) {
    EngineCellSet cells;
    std::vector<EngineCell*> made;
    for (int32_t i = 0; i < 200; ++i)
        made.push_back(cells.makeCell(i / 10, i % 10));
    TouchedCellList list;
    EXPECT_TRUE(list.empty());
    std::vector<EngineCell*> expected;
    for (size_t i = 0; i < 70; ++i) {
        list.push(made[i]);
        expected.push_back(made[i]);
    }
    // A batch larger than the room left, and a second one inside the room.
    for (const size_t n : {size_t{100}, size_t{5}}) {
        EngineCell** next = list.reserve(n);
        EXPECT_EQ(next, list.end());
        for (size_t i = 0; i < n; ++i) {
            *next++ = made[expected.size()];
            expected.push_back(made[expected.size()]);
        }
        list.commit(next);
    }
    list.push(made[175]);
    expected.push_back(made[175]);
    EXPECT_EQ(list.size(), expected.size());
    EXPECT_EQ(Listed(list), expected);
    EXPECT_EQ(list[70], made[70]);

    EngineCell* const* room = list.begin();
    list.clear();
    EXPECT_TRUE(list.empty());
    EngineCell** next = list.reserve(3);
    EXPECT_EQ(next, room);
    *next++ = made[9];
    list.commit(next);
    EXPECT_EQ(Listed(list), std::vector<EngineCell*>{made[9]});
}

}  // namespace
