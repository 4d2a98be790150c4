#pragma once
// The jam tile kind, on the jam layer.

#include "match3/level/TileLayer.h"
#include "match3/level/tile/TileType.h"

namespace match3 {

class TileJam : public TileType {
public:
    explicit TileJam(std::string_view id) : TileType(id) {}
    int32_t getLayer() const override { return TileLayer::Jam; }
};

}  // namespace match3
