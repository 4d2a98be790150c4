#pragma once
// An object that holds a chip (a missile aiming at it, a singularity action bound to it).
// The chip tells it when it changes cell and when it is released, so the holder never acts
// on a chip that is gone.

namespace match3 {

class Chip;
class EngineCell;

class IChipCapture {
public:
    virtual ~IChipCapture() = default;
    virtual void onChipDestroyed(Chip* chip) = 0;
    // newCell is none when the chip is taken out of the field.
    virtual void onChipChangesCell(Chip* chip, EngineCell* oldCell, EngineCell* newCell) = 0;
};

}  // namespace match3
