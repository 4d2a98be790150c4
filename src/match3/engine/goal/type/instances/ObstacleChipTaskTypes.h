#pragma once
// Goals of the obstacle chips that are not one class counted by one event: grass balls of
// one type (with the support task for the tiles they lay), magic chips (with the magic boxes
// that can still release them) and the steps of walking characters (with the food left).

#include <string_view>

#include "match3/engine/goal/type/TaskType.h"

namespace match3 {

class TaskTypeGrassBall : public TaskType {
public:
    TaskTypeGrassBall(std::string_view id, int32_t type)
        : TaskType(id, "TaskTypeGrassBall"), type(type) {}
    int32_t getCountMask() const override { return CHIP_BIT; }
    void getObservedEvents(EventList& out) const override;
    int32_t countGoalsChip(const Chip* chip) override;
    int32_t onChipGoalEvent(Field& field, const GoalEventType& kind, const Chip* chip) override;
    // Finds or makes the support task and holds it back.
    void onPostRegister(Field& field, GoalTaskList& list, GoalTask& task) override;
    // Lets the support task complete.
    void onTaskFinished(Match3Engine& engine, GoalTask& task) override;
    // "grass" for the pink grass ball; "gold_tile" under the standard preset and
    // "gold_tile_x" under any other for the two others.
    std::string_view getSupportID(const Match3Engine& engine) const;

    // The grass ball type counted: 0 normal, 1 double, 2 pink.
    const int32_t type;
};

class TaskTypeMagicChip : public TaskType {
public:
    explicit TaskTypeMagicChip(std::string_view id) : TaskType(id, "TaskTypeMagicChip") {}
    int32_t getCountMask() const override { return CHIP_BIT | COVER_BIT; }
    void getObservedEvents(EventList& out) const override;
    int32_t countGoalsChip(const Chip* chip) override;
    // A magic box counts while it is active or still holds chips.
    int32_t countGoalsCover(const Cover* cover) override;
    int32_t onChipGoalEvent(Field& field, const GoalEventType& kind, const Chip* chip) override;
};

}  // namespace match3
