#include "match3/level/cover/CoverTypeBlooplet.h"

#include <array>
#include <string>

#include "match3/level/LevelErrors.h"
#include "match3/level/PieceBounds.h"
#include "match3/level/cover/CoverLayer.h"
#include "serialize/IStore.h"

namespace match3 {

CoverTypeBlooplet::CoverTypeBlooplet(int32_t level) : CoverType(ID_BLOOPLET), level_(level) {}

const CoverTypeBlooplet& CoverTypeBlooplet::Get(int32_t level) {
    if (level < 0 || level >= MaxLevel + 1)
        throw LevelDataError("invalid_blooplet_level",
                             "invalid blooplet level " + std::to_string(level));
    static auto* table = new std::array<const CoverTypeBlooplet*, MaxLevel + 1>();
    const CoverTypeBlooplet*& slot = (*table)[static_cast<size_t>(level)];
    if (!slot)
        slot = new CoverTypeBlooplet(level);
    return *slot;
}

int32_t CoverTypeBlooplet::getLayer() const {
    return CoverLayer::Blooplet;
}

void CoverTypeBlooplet::getBounds(PieceBounds& out) const {
    out.left = 0;
    out.top = 0;
    out.right = 1;
    out.bottom = 1;
}

void CoverTypeBlooplet::storeData(kestrel::IStore& store) const {
    store.storeInt("level", level_);
}

}  // namespace match3
