/*
 * Extends the jewel box one cell each way from its anchor, 1 + 1 + 1 = 3 across.
 */
#include "match3/level/cover/CoverTypeJewel.h"

#include "match3/level/PieceBounds.h"

namespace match3 {

void CoverTypeJewel::getBounds(PieceBounds& out) const {
    out.left = 1;
    out.top = 1;
    out.right = 1;
    out.bottom = 1;
}

}  // namespace match3
