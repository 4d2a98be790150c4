#include "match3/level/cover/CoverTypeBush.h"

#include <array>
#include <string>

#include "match3/level/LevelErrors.h"
#include "match3/level/PieceBounds.h"
#include "match3/level/cover/CoverLayer.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

CoverTypeBush::CoverTypeBush(int32_t level) : CoverType(ID_BUSH), level_(level) {}

const CoverTypeBush& CoverTypeBush::Get(int32_t level) {
    if (level < 0 || level >= MaxLevel)
        throw LevelDataError("invalid_bush_level", "invalid bush level " + std::to_string(level));
    static auto* table = new std::array<const CoverTypeBush*, MaxLevel>();
    const CoverTypeBush*& slot = (*table)[static_cast<size_t>(level)];
    if (!slot)
        slot = new CoverTypeBush(level);
    return *slot;
}

const CoverTypeBush& CoverTypeBush::Read(kestrel::IRead& read) {
    return Get(read.readInt("level", 0));
}

int32_t CoverTypeBush::getLayer() const {
    return CoverLayer::Bush;
}

void CoverTypeBush::getBounds(PieceBounds& out) const {
    out.left = 0;
    out.top = 0;
    out.right = 1;
    out.bottom = 1;
}

void CoverTypeBush::storeData(kestrel::IStore& store) const {
    store.storeInt("level", level_);
}

}  // namespace match3
