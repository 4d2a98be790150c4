/*
 * Keeps one shared belt tile for each pair of sides in a table that Get fills on its first valid
 * call. Storing writes the pair as two side numbers.
 */
#include "match3/level/tile/TileBelt.h"

#include <array>
#include <string>

#include "match3/level/LevelErrors.h"
#include "match3/level/TileLayer.h"
#include "serialize/IStore.h"

namespace match3 {

TileBelt::TileBelt(int32_t fromSide, int32_t toSide)
    : TileType(ID_BELT), from_(fromSide), to_(toSide) {}

const TileBelt& TileBelt::Get(int32_t fromSide, int32_t toSide) {
    // Checked before the table is used, since a side of 4 could otherwise select another pair or
    // run past the end.
    if (fromSide < DIR_RIGHT || fromSide > DIR_UP || toSide < DIR_RIGHT || toSide > DIR_UP)
        throw LevelDataError(
            "invalid_belt_tile",
            "invalid belt tile from " + std::to_string(fromSide) + " to " + std::to_string(toSide));
    static const std::array<const TileBelt*, 16>* table = [] {
        auto* t = new std::array<const TileBelt*, 16>();
        for (int32_t from = 0; from < 4; ++from)
            for (int32_t to = 0; to < 4; ++to)
                (*t)[size_t(from * 4 + to)] = new TileBelt(from, to);
        return t;
    }();
    // The index is from * 4 + to, as in the filling loop: from left (2) to up (3) gives 11.
    return *(*table)[size_t(fromSide * 4 + toSide)];
}

int32_t TileBelt::getLayer() const {
    return TileLayer::Belt;
}

void TileBelt::storeData(kestrel::IStore& store) const {
    store.storeInt("from", from_);
    store.storeInt("to", to_);
}

}  // namespace match3
