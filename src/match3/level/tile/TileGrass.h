#pragma once
// The grass tile kind. It shares the golden tile's layer, so a cell holds one or the other.

#include "match3/level/tile/TileType.h"

namespace match3 {

class TileGrass : public TileType {
public:
    static const TileGrass& Instance();
    int32_t getLayer() const override;

private:
    TileGrass() : TileType(ID_GRASS) {}
};

}  // namespace match3
