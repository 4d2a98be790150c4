#include "match3/engine/goal/GoalCounter.h"

#include <algorithm>

#include "match3/engine/goal/type/TaskType.h"

namespace match3 {

const std::array<int32_t, GoalCounter::Lists> GoalCounter::Bits{
    TaskType::CELL_BIT,    TaskType::CHIP_BIT,    TaskType::COVER_BIT, TaskType::FOSSIL_BIT,
    TaskType::PLATE_BIT,   TaskType::SUBCHIP_BIT, TaskType::TILE_BIT,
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

int32_t GoalCounter::countGoalsInCell(const EngineCell& cell) {
    int32_t sum = 0;
    for (TaskType* type : lists_[Cell])
        sum += type->countGoalsInCell(cell);
    return sum;
}

int32_t GoalCounter::countGoalsChip(const Chip* chip) {
    int32_t sum = 0;
    for (TaskType* type : lists_[ChipList])
        sum += type->countGoalsChip(chip);
    return sum;
}

int32_t GoalCounter::countGoalsCover(const Cover* cover) {
    int32_t sum = 0;
    for (TaskType* type : lists_[CoverList])
        sum += type->countGoalsCover(cover);
    return sum;
}

int32_t GoalCounter::countGoalsTile(const Tile* tile) {
    int32_t sum = 0;
    for (TaskType* type : lists_[TileList])
        sum += type->countGoalsTile(tile);
    return sum;
}

int32_t GoalCounter::countGoalsSubchip(const Subchip* subchip) {
    int32_t sum = 0;
    for (TaskType* type : lists_[SubchipList])
        sum += type->countGoalsSubchip(subchip);
    return sum;
}

int32_t GoalCounter::countGoalsFossil(const Fossil* fossil) {
    int32_t sum = 0;
    for (TaskType* type : lists_[FossilList])
        sum += type->countGoalsFossil(fossil);
    return sum;
}

int32_t GoalCounter::countGoalsPlate(const Plate* plate) {
    int32_t sum = 0;
    for (TaskType* type : lists_[PlateList])
        sum += type->countGoalsPlate(plate);
    return sum;
}

}  // namespace match3
