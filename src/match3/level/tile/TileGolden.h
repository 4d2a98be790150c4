#pragma once
// The golden tile kind, one per level 0 to MaxLevel.

#include <cstdint>

#include "match3/level/tile/TileType.h"

namespace match3 {

class TileGolden : public TileType {
public:
    // The highest level.
    static constexpr int32_t MaxLevel = 1;

    // LevelDataError "invalid_golden_tile_level" outside 0 to MaxLevel.
    static const TileGolden& WithLevel(int32_t level);

    int32_t getLayer() const override;
    int32_t level() const { return level_; }

protected:
    void storeData(kestrel::IStore& store) const override;

private:
    explicit TileGolden(int32_t level) : TileType(ID_GOLDEN), level_(level) {}
    int32_t level_;
};

}  // namespace match3
