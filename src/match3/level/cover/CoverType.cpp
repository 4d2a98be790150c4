/*
 * Gives a cover kind a one-cell extent unless the kind overrides it.
 */
#include "match3/level/cover/CoverType.h"

#include "match3/level/PieceBounds.h"

namespace match3 {

void CoverType::getBounds(PieceBounds& out) const {
    out.setSingle();
}

}  // namespace match3
