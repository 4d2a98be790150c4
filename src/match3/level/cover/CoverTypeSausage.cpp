/*
 * Shares four sausage kinds, one per straight side, built together on the first call of Get, and
 * derives the layer of each from its side.
 */
#include "match3/level/cover/CoverTypeSausage.h"

#include <array>
#include <string>

#include "match3/level/LevelErrors.h"
#include "match3/level/Side.h"
#include "match3/level/cover/CoverLayer.h"
#include "serialize/IStore.h"

namespace match3 {

CoverTypeSausage::CoverTypeSausage(const Side& side) : CoverType(ID_SAUSAGE), side_(&side) {}

const CoverTypeSausage& CoverTypeSausage::Get(const Side& side) {
    static const std::array<const CoverTypeSausage*, 4>* table = [] {
        auto* t = new std::array<const CoverTypeSausage*, 4>();
        for (const Side* s : Side::PrimaryCW)
            (*t)[static_cast<size_t>(s->straightIndex())] = new CoverTypeSausage(*s);
        return t;
    }();
    // The table is indexed by straightIndex, which also gives a value for a diagonal side, so
    // without this check such a side would silently yield the kind of a straight one.
    if (!side.straight)
        throw LevelParseError("invalid_sausage_side",
                              "invalid sausage side '" + std::string(side.id) + "'");
    return *(*table)[static_cast<size_t>(side.straightIndex())];
}

int32_t CoverTypeSausage::getLayer() const {
    // The layer depends on the axis alone, so two pieces pointing in opposite ways along one axis
    // share a layer.
    return side_->direction == &Direction::Horizontal ? CoverLayer::SausageHorizontal
                                                      : CoverLayer::SausageVertical;
}

void CoverTypeSausage::storeData(kestrel::IStore& store) const {
    store.storeStringID("side", side_->id);
}

}  // namespace match3
