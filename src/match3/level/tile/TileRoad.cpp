/*
 * Keeps two tables of sixteen shared road tiles, one built and one broken, and picks from them by
 * side mask. Each table is filled on its first use and stays for the life of the process.
 */
#include "match3/level/tile/TileRoad.h"

#include <array>
#include <string>

#include "match3/level/LevelErrors.h"
#include "match3/level/TileLayer.h"
#include "serialize/IStore.h"

namespace match3 {
namespace {
using Table = std::array<const TileRoad*, 16>;
}

const TileRoad& TileRoad::Get(int32_t mask, bool built) {
    if (mask < 0 || mask > 15)
        throw LevelDataError("invalid_road_tile", "invalid road tile mask " + std::to_string(mask));
    const auto fill = [](int32_t extra) {
        auto* t = new Table();
        // The index is the side mask alone, while the tile keeps the built bit too: built index 5
        // holds value 21.
        for (int32_t m = 0; m < 16; ++m)
            (*t)[size_t(m)] = new TileRoad(m | extra);
        return t;
    };
    if (built) {
        static const Table* builtTable = fill(BUILT_BIT);
        return *(*builtTable)[size_t(mask)];
    }
    static const Table* brokenTable = fill(0);
    return *(*brokenTable)[size_t(mask)];
}

const TileRoad& TileRoad::GetBuilt(int32_t mask) {
    return Get(mask, true);
}
const TileRoad& TileRoad::GetBroken(int32_t mask) {
    return Get(mask, false);
}

int32_t TileRoad::getLayer() const {
    return TileLayer::Road;
}

void TileRoad::storeData(kestrel::IStore& store) const {
    store.storeInt("mask", value_);
}

}  // namespace match3
