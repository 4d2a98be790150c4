#pragma once
// The end of a subchip node's lock, at layer UNLOCK. Pooled.

#include "match3/engine/event/Event.h"

namespace match3 {

class SubchipCell;

class EventSubcellUnlock : public Event {
public:
    static EventSubcellUnlock* Make(SubchipCell* cell);

    int32_t getLayer() const override { return LAYER_UNLOCK; }
    void process(Match3Engine& engine, int32_t timestamp) override;

    SubchipCell* cell = nullptr;

protected:
    void dispose() override;
};

}  // namespace match3
