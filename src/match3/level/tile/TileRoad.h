#pragma once
// A road tile: the sides through which the road leaves its cell (low four bits) and whether
// it is built (bit 16). Two tables of sixteen kinds, built and broken.

#include <cstdint>

#include "match3/level/tile/TileType.h"

namespace match3 {

class TileRoad : public TileType {
public:
    static constexpr int32_t MASK_LEFT_BIT = 1;
    static constexpr int32_t MASK_TOP_BIT = 2;
    static constexpr int32_t MASK_RIGHT_BIT = 4;
    static constexpr int32_t MASK_BOTTOM_BIT = 8;
    static constexpr int32_t BUILT_BIT = 16;

    // LevelDataError "invalid_road_tile" for a side mask outside 0 to 15.
    static const TileRoad& GetBuilt(int32_t mask);
    static const TileRoad& GetBroken(int32_t mask);

    int32_t getLayer() const override;
    int32_t mask() const { return value_ & 15; }
    bool built() const { return (value_ & BUILT_BIT) != 0; }

protected:
    // "mask": the side mask, plus 16 when built.
    void storeData(kestrel::IStore& store) const override;

private:
    explicit TileRoad(int32_t value) : TileType(ID_ROAD), value_(value) {}
    static const TileRoad& Get(int32_t mask, bool built);
    int32_t value_;
};

}  // namespace match3
