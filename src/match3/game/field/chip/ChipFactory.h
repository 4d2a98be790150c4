#pragma once
// Makes the chip object of an engine chip, of the kind that fits it, with its view built from
// the chip's current look: for now every chip gets a SimpleChipObject (food chips, birds and
// the alternate omni chip get kinds of their own with issues 60 and 61). The engine chip is
// only read. The object is not yet added to the field nor mapped (the field does both when it
// shows a loaded cell's chip); the lookup, when given, serves its tile updates.

#include "match3/game/field/chip/ChipLook.h"
#include "match3/game/field/chip/ChipObject.h"

namespace match3 {

class Chip;

class ChipFactory {
public:
    static ChipObject* createChipFromEngineChip(const Chip& chip,
                                                const ChipObject::CellLookup* lookup = nullptr);
    // The same from a look, for a chip the engine does not hold.
    static ChipObject* createChipFromLook(const ChipLook& look,
                                          const ChipObject::CellLookup* lookup = nullptr);
};

}  // namespace match3
