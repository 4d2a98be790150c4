#pragma once
// A goal task's timed event (its finish, on the task layer 300). Pooled; holds a reference on
// its task until it goes back to the pool.

#include <cstdint>

#include "match3/engine/event/Event.h"

namespace match3 {

class GoalTask;
class TaskEventID;

class EventTask : public Event {
public:
    static EventTask* Make(GoalTask* task, const TaskEventID& id, int32_t layer);

    int32_t getLayer() const override { return layer; }
    void process(Match3Engine& engine, int32_t timestamp) override;

    GoalTask* task = nullptr;
    const TaskEventID* eventID = nullptr;
    int32_t layer = LAYER_TASK_FINISH;

protected:
    void dispose() override;
};

}  // namespace match3
