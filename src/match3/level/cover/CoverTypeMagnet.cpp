/*
 * Keeps one shared magnet kind per straight side, all four built on the first call of Get, so
 * equal kinds have equal addresses.
 */
#include "match3/level/cover/CoverTypeMagnet.h"

#include <array>

#include "match3/level/Side.h"
#include "match3/level/cover/CoverLayer.h"
#include "serialize/IStore.h"

namespace match3 {

CoverTypeMagnet::CoverTypeMagnet(const Side& side) : CoverType(ID_MAGNET), side_(&side) {}

const CoverTypeMagnet& CoverTypeMagnet::Get(const Side& side) {
    // The table and its kinds are never deleted, so references from Get stay usable until the
    // program ends.
    static const std::array<const CoverTypeMagnet*, 4>* table = [] {
        auto* t = new std::array<const CoverTypeMagnet*, 4>();
        for (const Side* s : Side::PrimaryCW)
            (*t)[static_cast<size_t>(s->straightIndex())] = new CoverTypeMagnet(*s);
        return t;
    }();
    return *(*table)[static_cast<size_t>(side.straightIndex())];
}

int32_t CoverTypeMagnet::getLayer() const {
    return CoverLayer::Magnet;
}

void CoverTypeMagnet::storeData(kestrel::IStore& store) const {
    store.storeStringID("side", side_->id);
}

}  // namespace match3
