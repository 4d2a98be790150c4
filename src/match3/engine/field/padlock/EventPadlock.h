#pragma once
// Delivers a padlock timer id to its padlock at a tick, on the layer given at creation. The
// event remembers the padlock's incarnation: a padlock taken off the board after the event
// was queued (unlocked, or replaced by a wave) is never acted on by it. Pooled.

#include <cstdint>

#include "match3/engine/event/Event.h"

namespace match3 {

class EnginePadlock;
class PadlockEventID;

class EventPadlock : public Event {
public:
    static EventPadlock* Make(EnginePadlock* padlock, const PadlockEventID& id, int32_t layer);

    int32_t getLayer() const override { return layer_; }
    void process(Match3Engine& engine, int32_t timestamp) override;
    // The padlock while it is still the incarnation the event was made for.
    EnginePadlock* padlock() const;
    const PadlockEventID* id() const { return id_; }

protected:
    void dispose() override;

private:
    EnginePadlock* padlock_ = nullptr;
    uint32_t incarnation_ = 0;
    const PadlockEventID* id_ = nullptr;
    int32_t layer_ = LAYER_NORMAL;
};

}  // namespace match3
