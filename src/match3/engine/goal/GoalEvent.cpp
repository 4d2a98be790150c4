#include "match3/engine/goal/GoalEvent.h"

#include "utils/FreeList.h"

namespace match3 {

GoalEvent* GoalEvent::Make(const GoalEventType& type, Target kind, void* target,
                           const void* extra) {
    GoalEvent* event = kestrel::FreeList<GoalEvent>::Immortal().Take();
    event->type = &type;
    event->kind = kind;
    event->target = target;
    event->extra = extra;
    event->consumed = false;
    return event;
}

void GoalEvent::dispose() {
    type = nullptr;
    target = nullptr;
    extra = nullptr;
    kestrel::FreeList<GoalEvent>::Immortal().Give(this);
}

}  // namespace match3
