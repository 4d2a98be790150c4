/*
 * Empties a level field or exchanges it with another, set by set. Cells and borders have to move
 * together, because borders is constructed over the cells of its own field.
 */
#include "match3/level/LevelField.h"

namespace match3 {

void LevelField::reset() {
    cells.reset();
    borders.reset();
    corners.reset();
    portals.reset();
    generators.reset();
    fossils.reset();
    liquid.reset();
    padlocks.reset();
}

void LevelField::swap(LevelField& other) {
    cells.swap(other.cells);
    borders.swap(other.borders);
    corners.swap(other.corners);
    portals.swap(other.portals);
    generators.swap(other.generators);
    liquid.swap(other.liquid);
    padlocks.padlocks.swap(other.padlocks.padlocks);
    fossils.list.swap(other.fossils.list);
}

}  // namespace match3
