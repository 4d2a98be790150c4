#pragma once
// Makes the chip object of an engine chip, of the class that fits it: food chips get a
// FoodChipObject, birds a ChipObjectBird, alternate omni chips an AltOmniChipObject, every
// other chip a SimpleChipObject with the view of its kind. The engine chip is only read. The object
// is not yet added to the field nor mapped (the field does both when it shows a loaded cell's
// chip); the lookup, when given, serves its tile updates.

#include "match3/game/field/chip/ChipLook.h"
#include "match3/game/field/chip/ChipObject.h"

namespace match3 {

class Chip;
class GameField;

class ChipFactory {
public:
    // The field gives the alternate chips' idle effects and the coin's pictures; it may be
    // null (those views then draw nothing). Always returns an object, or raises "unknown
    // engine chip " + the description for a chip class no view shows.
    static ChipObject* createChipFromEngineChip(GameField* field, const Chip& chip,
                                                const ChipObject::CellLookup* lookup = nullptr);
    // The same from a look, for a chip the engine does not hold (or holds in another colour).
    static ChipObject* createChipFromLook(const ChipLook& look,
                                          const ChipObject::CellLookup* lookup = nullptr,
                                          GameField* field = nullptr);
};

}  // namespace match3
