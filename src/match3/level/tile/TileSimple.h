#pragma once
// A tile kind without parameters whose id and layer are given at construction (the gum).

#include "match3/level/tile/TileType.h"

namespace match3 {

class TileSimple : public TileType {
public:
    TileSimple(std::string_view id, int32_t layer) : TileType(id), layer_(layer) {}
    int32_t getLayer() const override { return layer_; }

private:
    int32_t layer_;
};

}  // namespace match3
