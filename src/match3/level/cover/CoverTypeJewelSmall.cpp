/*
 * Extends the small box only right and down, 0 + 1 + 1 = 2 cells each way.
 */
#include "match3/level/cover/CoverTypeJewelSmall.h"

#include "match3/level/PieceBounds.h"

namespace match3 {

void CoverTypeJewelSmall::getBounds(PieceBounds& out) const {
    out.left = 0;
    out.top = 0;
    out.right = 1;
    out.bottom = 1;
}

}  // namespace match3
