/*
 * Hands out shared nest kinds, at most one for each pair of direction and mask, each made when
 * first asked for and then kept for the rest of the program.
 */
#include "match3/level/cover/CoverTypeNest.h"

#include <array>
#include <string>

#include "match3/level/Direction.h"
#include "match3/level/LevelErrors.h"
#include "match3/level/PieceBounds.h"
#include "match3/level/cover/CoverLayer.h"
#include "serialize/IStore.h"

namespace match3 {

CoverTypeNest::CoverTypeNest(const Direction& direction, int32_t mask)
    : CoverType(ID_NEST), direction_(&direction), mask_(mask) {}

const CoverTypeNest& CoverTypeNest::Get(const Direction& direction, int32_t mask) {
    // Must come before the table lookup: a vertical nest with mask 4 would otherwise land in slot
    // 4, which belongs to the horizontal nest with mask 0.
    if (mask < 0 || mask > FullMask)
        throw LevelDataError("invalid_nest_mask", "invalid nest mask " + std::to_string(mask));
    static auto* table = new std::array<const CoverTypeNest*, 2 * MaskSize>();
    const int32_t horizontal = &direction == &Direction::Horizontal ? 1 : 0;
    // Vertical kinds take slots 0 to 3 and horizontal ones 4 to 7, so a horizontal nest with mask
    // 2 is in slot 6.
    const CoverTypeNest*& slot = (*table)[static_cast<size_t>(horizontal * MaskSize + mask)];
    if (!slot)
        slot = new CoverTypeNest(direction, mask);
    return *slot;
}

int32_t CoverTypeNest::getLayer() const {
    return CoverLayer::Nest;
}

void CoverTypeNest::getBounds(PieceBounds& out) const {
    out.setSingle();
    if (direction_ == &Direction::Horizontal)
        out.right = 1;
    else
        out.bottom = 1;
}

void CoverTypeNest::storeData(kestrel::IStore& store) const {
    store.storeInt("mask", mask_);
    store.storeStringID("dir", direction_->id);
}

}  // namespace match3
