/*
 * Ties a pooled event to a goal task: Make adds a reference, process forwards to the task, and
 * dispose hands both back.
 */
#include "match3/engine/goal/task/EventTask.h"

#include "match3/engine/goal/task/GoalTask.h"
#include "utils/FreeList.h"

namespace match3 {

EventTask* EventTask::Make(GoalTask* task, const TaskEventID& id, int32_t layer) {
    EventTask* event = kestrel::FreeList<EventTask>::Immortal().Take();
    task->addRef();
    event->task = task;
    event->eventID = &id;
    event->layer = layer;
    return event;
}

void EventTask::process(Match3Engine& engine, int32_t timestamp) {
    task->processEvent(engine, timestamp, *eventID);
}

void EventTask::dispose() {
    Event::dispose();
    // Copied to a local because the event may be reused once given back; the reference goes last.
    GoalTask* held = task;
    task = nullptr;
    eventID = nullptr;
    kestrel::FreeList<EventTask>::Immortal().Give(this);
    held->removeRef();
}

}  // namespace match3
