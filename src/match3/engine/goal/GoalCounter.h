#pragma once
// The goal counter over the registered goal task types. Until task types register counts,
// every piece counts 0.

#include "match3/engine/goal/IGoalCounter.h"

namespace match3 {

class GoalCounter : public IGoalCounter {
public:
    int32_t countGoalsInCell(const EngineCell&) override { return 0; }
    int32_t countGoalsCover(const Cover*) override { return 0; }
    int32_t countGoalsChip(const Chip*) override { return 0; }
    int32_t countGoalsTile(const Tile*) override { return 0; }
    int32_t countGoalsFossil(const Fossil*) override { return 0; }
    int32_t countGoalsPlate(const Plate*) override { return 0; }
    void reset() {}
};

}  // namespace match3
