#include "match3/level/cover/CoverTypeCage.h"

#include <array>
#include <string>

#include "error/Error.h"
#include "match3/level/PieceBounds.h"
#include "match3/level/cover/CoverLayer.h"
#include "serialize/IStore.h"

namespace match3 {

CoverTypeCage::CoverTypeCage(int32_t level) : CoverType(ID_CAGE), level_(level) {}

const CoverTypeCage& CoverTypeCage::Get(int32_t level) {
    if (level < 0 || level >= MaxLevel + 1)
        throw kestrel::Error("invalid cage level " + std::to_string(level));
    static auto* table = new std::array<const CoverTypeCage*, MaxLevel + 1>();
    const CoverTypeCage*& slot = (*table)[static_cast<size_t>(level)];
    if (!slot)
        slot = new CoverTypeCage(level);
    return *slot;
}

int32_t CoverTypeCage::getLayer() const {
    return CoverLayer::Cage;
}

void CoverTypeCage::getBounds(PieceBounds& out) const {
    out.left = 0;
    out.top = 0;
    out.right = 1;
    out.bottom = 1;
}

void CoverTypeCage::storeData(kestrel::IStore& store) const {
    store.storeInt("level", level_);
}

}  // namespace match3
