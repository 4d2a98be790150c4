#pragma once
// Goals of the block covers: books taken from bookshelves, ice cream balls collected, cages
// and blooplet boxes cleared, and bushes converted. A bush goal keeps a golden tile goal (its
// support task) from completing while the bush goal is open, since a converting bush lays golden
// tiles that must be cleared too.

#include "match3/engine/goal/type/TaskType.h"

namespace match3 {

class TaskTypeBook : public TaskType {
public:
    explicit TaskTypeBook(std::string_view id) : TaskType(id, "TaskTypeBook") {}
    int32_t getCountMask() const override { return COVER_BIT; }
    void getObservedEvents(EventList& out) const override;
    // A bookshelf piece's books (only the main piece holds any).
    int32_t countGoalsCover(const Cover* cover) override;
    int32_t onCoverGoalEvent(Field& field, const GoalEventType& kind, const Cover* cover) override;
};

class TaskTypeIceCream : public TaskType {
public:
    explicit TaskTypeIceCream(std::string_view id) : TaskType(id, "TaskTypeIceCream") {}
    int32_t getCountMask() const override { return COVER_BIT; }
    void getObservedEvents(EventList& out) const override;
    // 1 for an ice cream piece that still holds a ball.
    int32_t countGoalsCover(const Cover* cover) override;
    int32_t onCoverGoalEvent(Field& field, const GoalEventType& kind, const Cover* cover) override;
};

class TaskTypeCage : public TaskType {
public:
    explicit TaskTypeCage(std::string_view id) : TaskType(id, "TaskTypeCage") {}
    int32_t getCountMask() const override { return COVER_BIT; }
    void getObservedEvents(EventList& out) const override;
    // 1 for every cage piece.
    int32_t countGoalsCover(const Cover* cover) override;
    // 1 for the main piece's CoverDestroyed.
    int32_t onCoverGoalEvent(Field& field, const GoalEventType& kind, const Cover* cover) override;
};

class TaskTypeBloopletBox : public TaskType {
public:
    explicit TaskTypeBloopletBox(std::string_view id) : TaskType(id, "TaskTypeBloopletBox") {}
    int32_t getCountMask() const override { return COVER_BIT; }
    void getObservedEvents(EventList& out) const override;
    int32_t countGoalsCover(const Cover* cover) override;
    int32_t onCoverGoalEvent(Field& field, const GoalEventType& kind, const Cover* cover) override;
    // A box refilling never raises this goal.
    int32_t onGoalCoverGrows(Field&, const Cover*) override { return 0; }
};

class TaskTypeBush : public TaskType {
public:
    explicit TaskTypeBush(std::string_view id) : TaskType(id, "TaskTypeBush") {}
    int32_t getCountMask() const override { return COVER_BIT; }
    void getObservedEvents(EventList& out) const override;
    int32_t countGoalsCover(const Cover* cover) override;
    int32_t onCoverGoalEvent(Field& field, const GoalEventType& kind, const Cover* cover) override;
    // Finds or makes the support task and holds it back.
    void onPostRegister(Field& field, GoalTaskList& list, GoalTask& task) override;
    // Lets the support task complete.
    void onTaskFinished(Match3Engine& engine, GoalTask& task) override;
    // "gold_tile" under the standard preset, "gold_tile_x" under any other.
    static std::string_view getSupportID(const Match3Engine& engine);
    // The support task of that id, the first in the list or one made at 1 of 1 right after
    // the task, is held back from completing.
    static void HoldSupport(GoalTaskList& list, GoalTask& task, std::string_view support);
    // The first support task of that id may complete.
    static void ReleaseSupport(Match3Engine& engine, std::string_view support);
};

}  // namespace match3
