#pragma once
// The main field of a level: cells, borders (over the field's own cells), corners, portals,
// generators, liquid, padlocks and fossils, all owned by the field.

#include "match3/level/BorderSet.h"
#include "match3/level/CellSet.h"
#include "match3/level/CornerSet.h"
#include "match3/level/LiquidCellSet.h"
#include "match3/level/PortalSet.h"
#include "match3/level/fossil/FossilSet.h"
#include "match3/level/generator/GeneratorSet.h"
#include "match3/level/padlock/PadlockSet.h"

namespace match3 {

class LevelField {
public:
    LevelField() = default;
    LevelField(const LevelField&) = delete;
    LevelField& operator=(const LevelField&) = delete;

    // Empties every set, in the order cells, borders, corners, portals, generators,
    // fossils, liquid, padlocks.
    void reset();
    // Exchanges the contents of the two fields, set by set.
    void swap(LevelField& other);

    CellSet cells;
    CornerSet corners;
    BorderSet borders{cells};
    PortalSet portals;
    GeneratorSet generators;
    LiquidCellSet liquid;
    PadlockSet padlocks;
    FossilSet fossils;
};

}  // namespace match3
