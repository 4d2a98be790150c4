#pragma once
// The two events of a subchip's fall, at layer FALL: the change of cell half-way and the end
// of the fall. Pooled.

#include <cstdint>

#include "match3/engine/field/subchip/EventSubchip.h"

namespace match3 {

class SubchipCell;

class EventSubchipFall : public EventSubchip {
public:
    static constexpr int32_t ChangeCell = 0;
    static constexpr int32_t FinishFall = 1;

    // An event of the kind for the subchip, linked at the head of its event list; the caller
    // queues it.
    static EventSubchipFall* Make(int32_t kind, SubchipCell* target, Subchip* subchip,
                                  SubchipCell* source);

    int32_t getLayer() const override { return LAYER_FALL; }
    void process(Match3Engine& engine, int32_t timestamp) override;

    int32_t kind = ChangeCell;
    SubchipCell* target = nullptr;
    SubchipCell* source = nullptr;

protected:
    // Dropped unprocessed (an engine reset or a failed turn): the subchip forgets the event,
    // and the next rebinding puts it back into the node of the cell that holds it.
    void onDropped(Match3Engine& engine) override;
    void dispose() override;
};

}  // namespace match3
