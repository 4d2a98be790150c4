/*
 * Keeps one shared golden tile object per level and hands out references to it, so two lookups of
 * the same level give the same address.
 */
#include "match3/level/tile/TileGolden.h"

#include <array>
#include <string>

#include "match3/level/LevelErrors.h"
#include "match3/level/TileLayer.h"
#include "serialize/IStore.h"

namespace match3 {

const TileGolden& TileGolden::WithLevel(int32_t level) {
    if (level < 0 || level > MaxLevel)
        throw LevelDataError("invalid_golden_tile_level",
                             "invalid golden tile level " + std::to_string(level));
    // The first valid call fills the table; neither it nor its tiles are deleted, so references
    // stay usable afterwards.
    static const std::array<const TileGolden*, MaxLevel + 1>* table = [] {
        auto* t = new std::array<const TileGolden*, MaxLevel + 1>();
        for (int32_t l = 0; l <= MaxLevel; ++l)
            (*t)[size_t(l)] = new TileGolden(l);
        return t;
    }();
    return *(*table)[size_t(level)];
}

int32_t TileGolden::getLayer() const {
    return TileLayer::Golden;
}

void TileGolden::storeData(kestrel::IStore& store) const {
    store.storeInt("level", level_);
}

}  // namespace match3
