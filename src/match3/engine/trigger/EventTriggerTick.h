#pragma once
// One step of an in-field effect, on the layer given at creation (50 for a missile's launch,
// 100 for the other steps). Pooled. A step dropped unprocessed destroys its effect, so no
// effect stays registered on cells past the turn.

#include <cstdint>

#include "match3/engine/event/Event.h"

namespace match3 {

class Trigger;

class EventTriggerTick : public Event {
public:
    static EventTriggerTick* Make(Trigger* trigger, int32_t id, int32_t layer);

    int32_t getLayer() const override { return layer_; }
    void process(Match3Engine& engine, int32_t timestamp) override;
    void onDropped(Match3Engine& engine) override;
    // Leaves the trigger's list of pending steps.
    void unlink();

    Trigger* trigger = nullptr;
    // The step code handed to the trigger.
    int32_t id = 0;
    EventTriggerTick* next = nullptr;
    EventTriggerTick* prev = nullptr;

protected:
    void dispose() override;

private:
    int32_t layer_ = LAYER_HIT_GROUP;
};

}  // namespace match3
