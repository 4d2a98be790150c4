#pragma once
// Anything a goal watcher feeds: a level goal task, a padlock task or a drill task.

#include <cstdint>

namespace match3 {

class Field;
class GoalEvent;
class TaskType;

class ITaskObject {
public:
    virtual ~ITaskObject() = default;
    virtual bool isCompleted() const = 0;
    virtual TaskType* getTaskType() const = 0;
    // The task's type has just valued the event at count (not 0) goal units.
    virtual void onScoreGoalEvent(Field& field, GoalEvent& event, int32_t count) = 0;
    // Something the type counts has grown onto the board, worth count (> 0) units.
    virtual void onTaskTargetGrows(Field& field, int32_t count) = 0;
    virtual int32_t getTargetCount() const = 0;
    virtual int32_t getCurrentCount() const = 0;
};

}  // namespace match3
