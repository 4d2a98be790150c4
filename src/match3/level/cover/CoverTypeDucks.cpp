#include "match3/level/cover/CoverTypeDucks.h"

#include <array>
#include <string>

#include "match3/level/LevelErrors.h"
#include "match3/level/PieceBounds.h"
#include "match3/level/cover/CoverLayer.h"
#include "serialize/IStore.h"

namespace match3 {

CoverTypeDucks::CoverTypeDucks(int32_t level) : CoverType(ID_DUCKS), level_(level) {}

const CoverTypeDucks& CoverTypeDucks::Get(int32_t level) {
    if (level < 0 || level >= MaxLevel + 1)
        throw LevelDataError("invalid_ducks_level", "invalid ducks level " + std::to_string(level));
    static auto* table = new std::array<const CoverTypeDucks*, MaxLevel + 1>();
    const CoverTypeDucks*& slot = (*table)[static_cast<size_t>(level)];
    if (!slot)
        slot = new CoverTypeDucks(level);
    return *slot;
}

int32_t CoverTypeDucks::getLayer() const {
    return CoverLayer::Ducks;
}

void CoverTypeDucks::getBounds(PieceBounds& out) const {
    out.left = 0;
    out.top = 0;
    out.right = 1;
    out.bottom = 1;
}

void CoverTypeDucks::storeData(kestrel::IStore& store) const {
    store.storeInt("level", level_);
}

}  // namespace match3
