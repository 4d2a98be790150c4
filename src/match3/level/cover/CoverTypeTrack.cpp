/*
 * Shares sixteen track kinds, one for each ordered pair of straight sides, built together on the
 * first call of Get and never deleted.
 */
#include "match3/level/cover/CoverTypeTrack.h"

#include <array>

#include "match3/level/Side.h"
#include "match3/level/cover/CoverLayer.h"
#include "serialize/IStore.h"

namespace match3 {

CoverTypeTrack::CoverTypeTrack(const Side& fromSide, const Side& toSide)
    : CoverType(ID_TRACK), from_(&fromSide), to_(&toSide) {}

const CoverTypeTrack& CoverTypeTrack::Get(const Side& fromSide, const Side& toSide) {
    static const std::array<const CoverTypeTrack*, 16>* table = [] {
        auto* t = new std::array<const CoverTypeTrack*, 16>();
        // The order of the pair matters, and pairs of equal sides are made too, so no entry stays
        // null. The slot is the from index times 4 plus the to index: indices 1 and 3 give slot 7,
        // while 3 and 1 give 13.
        for (const Side* from : Side::PrimaryCW)
            for (const Side* to : Side::PrimaryCW)
                (*t)[static_cast<size_t>(from->straightIndex() * 4 + to->straightIndex())] =
                    new CoverTypeTrack(*from, *to);
        return t;
    }();
    return *(*table)[static_cast<size_t>(fromSide.straightIndex() * 4 + toSide.straightIndex())];
}

int32_t CoverTypeTrack::getLayer() const {
    return CoverLayer::Track;
}

void CoverTypeTrack::storeData(kestrel::IStore& store) const {
    store.storeStringID("from", from_->id);
    store.storeStringID("to", to_->id);
}

}  // namespace match3
