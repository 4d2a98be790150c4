/*
 * Ties an effect to its field and to the ticks it has queued. onAdded must run before queueTick,
 * which reaches the engine through the stored field.
 */
#include "match3/engine/trigger/Trigger.h"

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/trigger/EventTriggerTick.h"

namespace match3 {

void Trigger::onAdded(Field& field) {
    field_ = &field;
}

void Trigger::destroy() {
    // An effect without a field index skips the removal and is only disposed.
    if (field_ && fieldIndex >= 0)
        field_->removeTrigger(this);
    dispose();
}

EventTriggerTick* Trigger::queueTick(int32_t timestamp, int32_t id, int32_t layer) {
    EventTriggerTick* event = EventTriggerTick::Make(this, id, layer);
    field_->engine().queueEvent(timestamp, event);
    return event;
}

void Trigger::releaseTrigger() {
    // The loop relies on unlink moving firstTick on to the next pending tick.
    while (EventTriggerTick* event = firstTick) {
        event->unlink();
        event->removeFromQueue();
    }
    field_ = nullptr;
}

}  // namespace match3
