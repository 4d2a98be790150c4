#pragma once
// The events that carry a chip through a fall or an in-place move: the cell change half-way,
// the end of the fall, the end of an in-place move. Chip events at layer FALL, so at one tick
// every fall event runs before chip timers, hits and unlocks. Pooled.

#include <cstdint>

#include "match3/engine/field/chip/EventChip.h"

namespace match3 {

class EngineCell;

class EventChipFall : public EventChip {
public:
    static constexpr int32_t ChangeCell = 0;
    static constexpr int32_t FinishFall = 1;
    static constexpr int32_t FinishMoveFrame = 2;

    // An event of the type for the chip, linked at the head of its event list; the caller
    // queues it. Defined in Chip.h.
    static EventChipFall* Make(int32_t type, EngineCell* cell, Chip* chip, EngineCell* source);

    int32_t getLayer() const override { return LAYER_FALL; }
    void process(Match3Engine& engine, int32_t timestamp) override;
    EngineCell* sourceCell() const { return source_; }
    EngineCell* targetCell() const { return cell_; }

    int32_t type = ChangeCell;

protected:
    // A dropped cell change or fall end completes the chip's fall; a dropped in-place move
    // end only lets the chip forget it.
    void onDropped(Match3Engine& engine) override;
    void dispose() override;

private:
    EngineCell* cell_ = nullptr;
    EngineCell* source_ = nullptr;
};

}  // namespace match3
