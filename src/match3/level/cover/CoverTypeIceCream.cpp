/*
 * Supplies the single ice cream kind and its 2x2 extent.
 */
#include "match3/level/cover/CoverTypeIceCream.h"

#include "match3/level/PieceBounds.h"
#include "match3/level/cover/CoverLayer.h"

namespace match3 {

const CoverTypeIceCream& CoverTypeIceCream::Instance() {
    // Created on the first call and never deleted, so the reference stays valid and can be
    // compared by address.
    static const CoverTypeIceCream* instance = new CoverTypeIceCream();
    return *instance;
}

int32_t CoverTypeIceCream::getLayer() const {
    return CoverLayer::IceCream;
}

void CoverTypeIceCream::getBounds(PieceBounds& out) const {
    out.left = 0;
    out.top = 0;
    out.right = 1;
    out.bottom = 1;
}

}  // namespace match3
