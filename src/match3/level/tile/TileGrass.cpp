/*
 * Hands out one shared grass tile, created on first use and never deleted.
 */
#include "match3/level/tile/TileGrass.h"

#include "match3/level/TileLayer.h"

namespace match3 {

const TileGrass& TileGrass::Instance() {
    static const TileGrass* instance = new TileGrass();
    return *instance;
}

int32_t TileGrass::getLayer() const {
    return TileLayer::Golden;
}

}  // namespace match3
