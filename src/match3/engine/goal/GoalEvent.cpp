/*
 * Fills goal event records taken from a free list and returns them there after clearing their
 * pointers.
 */
#include "match3/engine/goal/GoalEvent.h"

#include "utils/FreeList.h"

namespace match3 {

GoalEvent* GoalEvent::Make(const GoalEventType& type, GoalTarget target, const Cover* extra) {
    GoalEvent* event = kestrel::FreeList<GoalEvent>::Immortal().Take();
    event->type = &type;
    event->target = target;
    event->extra = extra;
    // dispose leaves this flag as it was, so a reused record may still carry true from its last
    // dispatch.
    event->consumed = false;
    return event;
}

const EngineObject* GoalEvent::source() const {
    return std::visit(
        [](const auto* piece) { return reinterpret_cast<const EngineObject*>(piece); }, target);
}

void GoalEvent::dispose() {
    type = nullptr;
    target = GoalTarget();
    extra = nullptr;
    kestrel::FreeList<GoalEvent>::Immortal().Give(this);
}

}  // namespace match3
