#pragma once
// A padlock of the board: a set of cells that stay locked under padlock covers until every
// task of the padlock has reached its target. It counts only while active: its whole area
// inside the active frame and not covered by a padlock added later over one of its cells.
// The last task done queues the unlock, after a delay that grows with the number of cells;
// the unlock takes the padlock and its covers off the board.
//
// Not pooled. The padlock manager owns every padlock added to it, also once it is removed
// (see PadlockManager).

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "match3/engine/event/PoolRef.h"
#include "match3/level/FieldFrame.h"

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class Coord;
class EngineBorder;
class EngineConstants;
class EventPadlock;
class Field;
class Match3Engine;
class Padlock;
class PadlockEventID;
class PadlockTask;
class TaskType;

class EnginePadlock {
public:
    explicit EnginePadlock(std::string guid) : guid(std::move(guid)) {}
    EnginePadlock(const EnginePadlock&) = delete;
    EnginePadlock& operator=(const EnginePadlock&) = delete;
    ~EnginePadlock();

    // "guid", the list "cells" ("row", "column"), the list "tasks" (PadlockTask::Read).
    static EnginePadlock* Read(kestrel::IRead& archive);
    // The level padlock's guid, its cells in its order, its tasks with the engine's task
    // types; a task type the engine does not have raises an external error naming the
    // padlock (PadlockTask::TypeFor).
    static EnginePadlock* FromLevel(const Padlock& padlock);

    void addCell(int32_t row, int32_t column);
    void addTask(TaskType* type, int32_t count);
    bool hasCell(int32_t row, int32_t column) const;

    // Puts the padlock on top of the padlock cover of each of its cells (made where the cell
    // has none); the caller updates the activity afterwards.
    void onAdded(Field& field);
    // Leaves its cells (a cover with no padlock left goes at once), withdraws a queued unlock
    // and forgets the field; a later event of this padlock does nothing.
    void onRemoved(Field& field);
    void updateActive();
    void registerTasks();
    void unregisterTasks();
    // Run by a task that has just reached its target: with every task done, queues the
    // unlock once and reports it.
    void checkCompletion();
    void processEvent(Match3Engine& engine, int32_t timestamp, const PadlockEventID& id);
    // Both cells beside the border belong to the padlock.
    bool coversBorder(const EngineBorder& border) const;
    // PadlockUnlockStartDelay + PadlockUnlockEndDelay + the unlock sequence's samples 0 to
    // n - 1 for n cells.
    int32_t unlockDelay(const EngineConstants& constants) const;
    void save(kestrel::IStore& store) const;
    // Empties the cells and the tasks (the tasks go back to their pool).
    void dispose();

    bool active() const { return active_; }
    bool isInFrame() const { return inFrame_; }
    bool isCovered() const { return covered_; }
    bool isCompleted() const { return completed_; }
    bool isUnlockQueued() const;
    // Counts the times the padlock left a board; events compare it.
    uint32_t incarnation() const { return incarnation_; }
    Field* field() const { return field_; }
    const FieldFrame& frame() const { return frame_; }

    const std::string guid;
    std::vector<const Coord*> cells;
    std::vector<PadlockTask*> tasks;

private:
    std::set<int32_t> cellIndex_;
    FieldFrame frame_;
    bool active_ = false;
    bool inFrame_ = false;
    bool covered_ = false;
    bool completed_ = false;
    uint32_t incarnation_ = 0;
    Field* field_ = nullptr;
    PoolRef<EventPadlock> unlockEvent_;
};

}  // namespace match3
