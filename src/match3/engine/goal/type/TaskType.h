#pragma once
// The rule of one kind of goal, named by its task type id: which goal events it listens to,
// how many goal units one event is worth, how many goal items a board piece still stands for,
// and hooks around a goal task's life. One immutable instance per id serves every task of
// every engine; running counts live in the tasks. A type is also a goal counter of its own.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "match3/engine/goal/IGoalCounter.h"

namespace match3 {

class ComboInstance;
class Field;
class GoalEvent;
class GoalEventType;
class GoalTask;
class GoalTaskList;
class Match3Engine;

class TaskType : public IGoalCounter {
public:
    // Count mask bits: the kinds of board content the type's counters answer for.
    static constexpr int32_t CHIP_BIT = 1;
    static constexpr int32_t SUBCHIP_BIT = 2;
    static constexpr int32_t COVER_BIT = 4;
    static constexpr int32_t COMBO_BIT = 8;
    static constexpr int32_t FOSSIL_BIT = 16;
    static constexpr int32_t TILE_BIT = 32;
    static constexpr int32_t PLATE_BIT = 64;
    static constexpr int32_t CELL_BIT = 128;

    using EventList = std::vector<const GoalEventType*>;

    TaskType(std::string_view id, std::string_view className) : id_(id), className_(className) {}
    TaskType(const TaskType&) = delete;
    TaskType& operator=(const TaskType&) = delete;

    std::string_view id() const { return id_; }
    std::string_view className() const { return className_; }

    // Every family defines both; the base raises an internal error naming the class.
    virtual int32_t getCountMask() const;
    // Appends the kinds the type listens to; the same kinds every time it is asked.
    virtual void getObservedEvents(EventList& out) const;

    // Values the event by its target's kind and consumes it when the value is not 0.
    virtual int32_t onGoalEvent(Field& field, GoalEvent& event);
    // By how much a task's target grows because the piece has just grown onto the board.
    virtual int32_t onGoalCoverGrows(Field& field, const Cover* cover);
    virtual int32_t onGoalTileGrows(Field& field, const Tile* tile);

    virtual int32_t onChipGoalEvent(Field&, const GoalEventType&, const Chip*) { return 0; }
    virtual int32_t onSubchipGoalEvent(Field&, const GoalEventType&, const Subchip*) { return 0; }
    virtual int32_t onTileGoalEvent(Field&, const GoalEventType&, const Tile*) { return 0; }
    virtual int32_t onCoverGoalEvent(Field&, const GoalEventType&, const Cover*) { return 0; }
    virtual int32_t onComboGoalEvent(Field&, const GoalEventType&, const ComboInstance&) {
        return 0;
    }
    virtual int32_t onFossilGoalEvent(Field&, const GoalEventType&, const Fossil*) { return 0; }
    virtual int32_t onPlateGoalEvent(Field&, const GoalEventType&, const Plate*) { return 0; }

    int32_t countGoalsInCell(const EngineCell&) override { return 0; }
    int32_t countGoalsChip(const Chip*) override { return 0; }
    int32_t countGoalsCover(const Cover*) override { return 0; }
    int32_t countGoalsTile(const Tile*) override { return 0; }
    int32_t countGoalsSubchip(const Subchip*) override { return 0; }
    int32_t countGoalsFossil(const Fossil*) override { return 0; }
    int32_t countGoalsPlate(const Plate*) override { return 0; }

    // Runs each time the list's postRegister runs, so it must be safe to repeat.
    virtual void onPostRegister(Field&, GoalTaskList&, GoalTask&) {}
    // Runs when the task's finish is processed, before it leaves the list or stops watching.
    virtual void onTaskFinished(Match3Engine&, GoalTask&) {}

private:
    const std::string id_;
    const std::string className_;
};

}  // namespace match3
