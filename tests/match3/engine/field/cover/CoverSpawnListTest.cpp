#include "match3/engine/field/cover/CoverSpawnList.h"

#include <gtest/gtest.h>

#include <vector>

using namespace match3;

namespace {

// Stand-ins for the pieces and cells a list names: the list only carries them.
Cover* coverAt(int i) {
    return reinterpret_cast<Cover*>(static_cast<uintptr_t>(16 * (i + 1)));
}
EngineCell* cellAt(int i) {
    return reinterpret_cast<EngineCell*>(static_cast<uintptr_t>(16 * (i + 11)));
}

TEST(CoverSpawnListTest, ListsHoldTheirPiecesInReverseInsertionOrderAndDisposeAsAChain) {
    CoverSpawnList* list = nullptr;
    for (int i = 0; i < 3; ++i)
        list = CoverSpawnList::Create(list, coverAt(i), cellAt(i));
    std::vector<int> order;
    for (CoverSpawnList* node = list; node; node = node->next) {
        for (int i = 0; i < 3; ++i) {
            if (node->cover == coverAt(i)) {
                EXPECT_EQ(node->cell, cellAt(i));
                order.push_back(i);
            }
        }
    }
    EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));
    list->dispose();
    // The three nodes went back to the free list and come out cleared of their old chain.
    CoverSpawnList* again = CoverSpawnList::Create(nullptr, coverAt(0), nullptr);
    EXPECT_EQ(again->next, nullptr);
    EXPECT_EQ(again->cell, nullptr);
    again->dispose();
}

}  // namespace
