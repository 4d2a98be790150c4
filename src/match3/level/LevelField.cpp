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

}  // namespace match3
