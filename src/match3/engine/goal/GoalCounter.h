#pragma once
// Answers how many goal items a cell or piece still stands for, summed over a set of task
// types. Each registered type is filed once under every count mask bit it has, so a query
// asks only the types that can answer for that kind of piece. A type registered twice
// counts twice.

#include <array>
#include <cstdint>
#include <vector>

#include "match3/engine/goal/IGoalCounter.h"

namespace match3 {

class TaskType;

class GoalCounter : public IGoalCounter {
public:
    void registerCounter(TaskType* type);
    // Removes the type's first entry from each of its lists.
    void unregisterCounter(TaskType* type);
    void reset();

    int32_t countGoalsInCell(const EngineCell& cell) override;
    int32_t countGoalsChip(const Chip* chip) override;
    int32_t countGoalsCover(const Cover* cover) override;
    int32_t countGoalsTile(const Tile* tile) override;
    int32_t countGoalsSubchip(const Subchip* subchip) override;
    int32_t countGoalsFossil(const Fossil* fossil) override;
    int32_t countGoalsPlate(const Plate* plate) override;

private:
    // One list per board query, in the order of Bits.
    enum List { Cell, ChipList, CoverList, FossilList, PlateList, SubchipList, TileList, Lists };
    static const std::array<int32_t, Lists> Bits;
    template <typename Piece>
    int32_t sum(List list, int32_t (TaskType::*count)(Piece), Piece piece);

    std::array<std::vector<TaskType*>, Lists> lists_;
};

}  // namespace match3
