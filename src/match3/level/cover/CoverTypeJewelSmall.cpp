#include "match3/level/cover/CoverTypeJewelSmall.h"

#include <string>
#include <vector>

#include "error/Error.h"
#include "match3/level/Color.h"
#include "match3/level/PieceBounds.h"
#include "match3/level/cover/CoverLayer.h"
#include "serialize/IStore.h"

namespace match3 {

CoverTypeJewelSmall::CoverTypeJewelSmall(const Color& color, int32_t count)
    : CoverType(ID_JEWELSMALL), color_(&color), count_(count) {}

const CoverTypeJewelSmall& CoverTypeJewelSmall::Get(const Color& color, int32_t count) {
    if (count < 0 || count > MaxCount)
        throw kestrel::Error("invalid jewel count " + std::to_string(count));
    if (!color.is_exact())
        throw kestrel::Error("invalid non-exact color " + std::string(color.getName()));
    static auto* table = new std::vector<const CoverTypeJewelSmall*>();
    const auto slot = static_cast<size_t>(color.get_index() * (MaxCount + 1) + count);
    if (table->size() <= slot)
        table->resize(slot + 1, nullptr);
    if (!(*table)[slot])
        (*table)[slot] = new CoverTypeJewelSmall(color, count);
    return *(*table)[slot];
}

int32_t CoverTypeJewelSmall::getLayer() const {
    return CoverLayer::Jewel;
}

void CoverTypeJewelSmall::getBounds(PieceBounds& out) const {
    out.left = 0;
    out.top = 0;
    out.right = 1;
    out.bottom = 1;
}

void CoverTypeJewelSmall::storeData(kestrel::IStore& store) const {
    store.storeInt("count", count_);
    store.storeInt("color", color_->id);
}

}  // namespace match3
