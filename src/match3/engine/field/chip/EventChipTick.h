#pragma once
// The chip timer event: at its tick the chip's processTick runs with the timer's id. Pooled.

#include <cstdint>

#include "match3/engine/field/chip/EventChip.h"

namespace match3 {

class ChipEventID;

class EventChipTick : public EventChip {
public:
    static EventChipTick* Make(Chip* chip, const ChipEventID& id, int32_t layer);

    int32_t getLayer() const override { return layer; }
    void process(Match3Engine& engine, int32_t timestamp) override;

    const ChipEventID* id = nullptr;
    int32_t layer = LAYER_CHIP_TICK;

protected:
    void dispose() override;
};

}  // namespace match3
