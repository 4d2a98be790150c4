#pragma once
// The base of in-field effects (arrows, explosions, singularities, missiles). The field's
// addTrigger makes an effect active; it schedules its own steps as EventTriggerTick events,
// which it keeps in a list so that disposing the effect cancels every pending step.

#include <cstdint>

namespace match3 {

class EventTriggerTick;
class Field;

class Trigger {
public:
    virtual ~Trigger() = default;

    // Remembers the field.
    virtual void onAdded(Field& field);
    virtual void onRemoved() {}
    // Runs one step of the effect: timestamp is the engine's current tick, id the kind's own
    // step code.
    virtual void processTick(int32_t timestamp, Field& field, int32_t id) {
        (void)timestamp;
        (void)field;
        (void)id;
    }
    // Cancels the pending steps, forgets the field and returns the effect to its pool.
    virtual void dispose() = 0;
    // The field's removeTrigger, then dispose.
    void destroy();

    // Queues a step with the code at the absolute tick on the given layer.
    EventTriggerTick* queueTick(int32_t timestamp, int32_t id, int32_t layer);
    EventTriggerTick* queueTick(int32_t timestamp, int32_t layer) {
        return queueTick(timestamp, 0, layer);
    }

    Field* field() const { return field_; }

    // The field's index of the running effect, -1 when not running.
    int32_t fieldIndex = -1;
    EventTriggerTick* firstTick = nullptr;

protected:
    // What every kind's dispose does first.
    void releaseTrigger();

private:
    Field* field_ = nullptr;
};

}  // namespace match3
