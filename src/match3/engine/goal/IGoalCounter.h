#pragma once
// Counts the goal items still standing in a cell and in each of its pieces. Implemented by
// every task type and by the task manager's counters, which sum over task types.

#include <cstdint>

namespace match3 {

class Chip;
class Cover;
class EngineCell;
class Fossil;
class Plate;
class Subchip;
class Tile;

class IGoalCounter {
public:
    virtual ~IGoalCounter() = default;
    virtual int32_t countGoalsInCell(const EngineCell& cell) = 0;
    virtual int32_t countGoalsChip(const Chip* chip) = 0;
    virtual int32_t countGoalsCover(const Cover* cover) = 0;
    virtual int32_t countGoalsTile(const Tile* tile) = 0;
    virtual int32_t countGoalsSubchip(const Subchip* subchip) = 0;
    virtual int32_t countGoalsFossil(const Fossil* fossil) = 0;
    virtual int32_t countGoalsPlate(const Plate* plate) = 0;
};

}  // namespace match3
