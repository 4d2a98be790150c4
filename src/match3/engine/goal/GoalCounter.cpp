/*
 * Files task types into seven lists by their count mask and answers a count query by summing over
 * a single list. Registration and removal read the mask from the type, while the queries go
 * through one shared template, differing in the list and the member function they pass. The lists
 * hold plain pointers and nothing here deletes a type, so a type must be unregistered, or the
 * counter reset, before it dies.
 */
#include "match3/engine/goal/GoalCounter.h"

#include <algorithm>

#include "match3/engine/goal/type/TaskType.h"

namespace match3 {

// The position here is the List value, so this order must match the enum: Bits[2] is COVER_BIT and
// CoverList is 2. A swapped pair would send queries to types of the wrong kind.
const std::array<int32_t, GoalCounter::Lists> GoalCounter::Bits{
    TaskType::CELL_BIT,  TaskType::CHIP_BIT,    TaskType::COVER_BIT, TaskType::FOSSIL_BIT,
    TaskType::PLATE_BIT, TaskType::SUBCHIP_BIT, TaskType::TILE_BIT,
};

void GoalCounter::registerCounter(TaskType* type) {
    const int32_t mask = type->getCountMask();
    for (size_t i = 0; i < Lists; ++i) {
        if (mask & Bits[i])
            lists_[i].push_back(type);
    }
}

void GoalCounter::unregisterCounter(TaskType* type) {
    const int32_t mask = type->getCountMask();
    for (size_t i = 0; i < Lists; ++i) {
        // The mask is read afresh, so a type must report the same bits as at registration, or an
        // entry stays behind.
        if (!(mask & Bits[i]))
            continue;
        std::vector<TaskType*>& list = lists_[i];
        auto it = std::find(list.begin(), list.end(), type);
        if (it != list.end())
            list.erase(it);
    }
}

void GoalCounter::reset() {
    for (std::vector<TaskType*>& list : lists_)
        list.clear();
}

// The sum of one count over the types filed under one list.
template <typename Piece>
int32_t GoalCounter::sum(List list, int32_t (TaskType::*count)(Piece), Piece piece) {
    int32_t total = 0;
    for (TaskType* type : lists_[list])
        total += (type->*count)(piece);
    return total;
}

int32_t GoalCounter::countGoalsInCell(const EngineCell& cell) {
    return sum<const EngineCell&>(Cell, &TaskType::countGoalsInCell, cell);
}

int32_t GoalCounter::countGoalsChip(const Chip* chip) {
    return sum<const Chip*>(ChipList, &TaskType::countGoalsChip, chip);
}

int32_t GoalCounter::countGoalsCover(const Cover* cover) {
    return sum<const Cover*>(CoverList, &TaskType::countGoalsCover, cover);
}

int32_t GoalCounter::countGoalsTile(const Tile* tile) {
    return sum<const Tile*>(TileList, &TaskType::countGoalsTile, tile);
}

int32_t GoalCounter::countGoalsSubchip(const Subchip* subchip) {
    return sum<const Subchip*>(SubchipList, &TaskType::countGoalsSubchip, subchip);
}

int32_t GoalCounter::countGoalsFossil(const Fossil* fossil) {
    return sum<const Fossil*>(FossilList, &TaskType::countGoalsFossil, fossil);
}

int32_t GoalCounter::countGoalsPlate(const Plate* plate) {
    return sum<const Plate*>(PlateList, &TaskType::countGoalsPlate, plate);
}

}  // namespace match3
