#pragma once
// The end of a cell lock (layer 200) or of a through-lock (layer 10). Pooled. Dropped
// unprocessed, it still releases its lock, so no cell stays locked past the turn.

#include <cstdint>

#include "match3/engine/event/Event.h"

namespace match3 {

class EngineCell;

class EventCellUnlock : public Event {
public:
    static constexpr int32_t RegularLock = 1;
    static constexpr int32_t Through = 2;

    static EventCellUnlock* Make(EngineCell* cell, int32_t type = RegularLock);

    // 200 for a regular lock, 10 for a through-lock; "invalid event type" otherwise.
    int32_t getLayer() const override;
    void process(Match3Engine& engine, int32_t timestamp) override;
    void onDropped(Match3Engine& engine) override;

    EngineCell* cell = nullptr;
    int32_t type = RegularLock;

protected:
    void dispose() override;
};

}  // namespace match3
