#pragma once
// The ice tile kind, one per level 0 to MaxLevel.

#include <cstdint>

#include "match3/level/tile/TileType.h"

namespace match3 {

class TileIce : public TileType {
public:
    // The highest level.
    static constexpr int32_t MaxLevel = 1;

    // LevelDataError "invalid_ice_tile_level" outside 0 to MaxLevel.
    static const TileIce& WithLevel(int32_t level);

    int32_t getLayer() const override;
    int32_t level() const { return level_; }

protected:
    void storeData(kestrel::IStore& store) const override;

private:
    explicit TileIce(int32_t level) : TileType(ID_ICE), level_(level) {}
    int32_t level_;
};

}  // namespace match3
