/*
 * Interns boomberry bushes by their active count. Get rejects a bad count before touching the
 * table, creates the kind on first use and hands out the same object from then on.
 */
#include "match3/level/cover/CoverTypeBoomberry.h"

#include <array>
#include <string>

#include "match3/level/LevelErrors.h"
#include "match3/level/PieceBounds.h"
#include "match3/level/cover/CoverLayer.h"
#include "serialize/IStore.h"

namespace match3 {

CoverTypeBoomberry::CoverTypeBoomberry(int32_t numActive)
    : CoverType(ID_BOOMBERRY), numActive_(numActive) {}

const CoverTypeBoomberry& CoverTypeBoomberry::Get(int32_t numActive) {
    // Accepts 0 to 8, so the cast to an index below never sees a negative count.
    if (numActive < 0 || numActive >= MaxLevel + 1)
        throw LevelDataError("invalid_boomberry_active",
                             "invalid boomberry active count " + std::to_string(numActive));
    // Nine slots, all null at first; the count itself is the index.
    static auto* table = new std::array<const CoverTypeBoomberry*, MaxLevel + 1>();
    const CoverTypeBoomberry*& slot = (*table)[static_cast<size_t>(numActive)];
    if (!slot)
        slot = new CoverTypeBoomberry(numActive);
    return *slot;
}

int32_t CoverTypeBoomberry::getLayer() const {
    return CoverLayer::Boomberry;
}

void CoverTypeBoomberry::getBounds(PieceBounds& out) const {
    // The extents count cells beyond the anchor, so this adds one column and one row.
    out.left = 0;
    out.top = 0;
    out.right = 1;
    out.bottom = 1;
}

void CoverTypeBoomberry::storeData(kestrel::IStore& store) const {
    store.storeInt("active", numActive_);
}

}  // namespace match3
