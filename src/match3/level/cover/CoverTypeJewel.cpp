#include "match3/level/cover/CoverTypeJewel.h"

#include <string>
#include <vector>

#include "error/Error.h"
#include "match3/level/Color.h"
#include "match3/level/PieceBounds.h"
#include "match3/level/cover/CoverLayer.h"
#include "serialize/IStore.h"

namespace match3 {

CoverTypeJewel::CoverTypeJewel(const Color& color, int32_t count)
    : CoverType(ID_JEWEL), color_(&color), count_(count) {}

const CoverTypeJewel& CoverTypeJewel::Get(const Color& color, int32_t count) {
    if (count < 0 || count > MaxCount)
        throw kestrel::Error("invalid jewel count " + std::to_string(count));
    if (!color.is_exact())
        throw kestrel::Error("invalid non-exact color " + std::string(color.getName()));
    static auto* table = new std::vector<const CoverTypeJewel*>();
    const auto slot = static_cast<size_t>(color.get_index() * (MaxCount + 1) + count);
    if (table->size() <= slot)
        table->resize(slot + 1, nullptr);
    if (!(*table)[slot])
        (*table)[slot] = new CoverTypeJewel(color, count);
    return *(*table)[slot];
}

int32_t CoverTypeJewel::getLayer() const {
    return CoverLayer::Jewel;
}

void CoverTypeJewel::getBounds(PieceBounds& out) const {
    out.left = 1;
    out.top = 1;
    out.right = 1;
    out.bottom = 1;
}

void CoverTypeJewel::storeData(kestrel::IStore& store) const {
    store.storeInt("count", count_);
    store.storeInt("color", color_->id);
}

}  // namespace match3
