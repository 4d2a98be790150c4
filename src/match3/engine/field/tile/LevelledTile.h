#pragma once
// The shared rules of ice and golden tiles: a level count of further hits before the final
// one. A plain hit takes a level while one is left; the final hit, or a destroying hit,
// takes every level left and removes the tile. Each level gone is one goal layer event.

#include <cstdint>

#include "match3/engine/field/tile/Tile.h"

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class LevelledTileRules {
public:
    // Whether the tile took the hit (always: acceptance was asked before).
    static bool ApplyHit(Tile& tile, int32_t& level, HitQueue& hitQueue, EngineCell& cell,
                         HitSource& hitSource);
    // "level" only when it is not 0.
    static void Save(int32_t level, kestrel::IStore& store);
    static int32_t ReadLevel(kestrel::IRead& archive);
};

template <class Kind>
class LevelledTile : public PooledTile<Kind> {
public:
    bool applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) override {
        return LevelledTileRules::ApplyHit(*this, level, hitQueue, cell, hitSource);
    }
    void save(kestrel::IStore& store) const override { LevelledTileRules::Save(level, store); }
    int32_t getLevels() const override { return level + 1; }
    void dispose() override {
        Tile::dispose();
        this->giveBack();
    }

    int32_t level = 0;

protected:
    static Kind* MakeWithLevel(Field& field, int32_t level) {
        Kind* tile = PooledTile<Kind>::Take();
        tile->initializeTile(field);
        tile->level = level < 0 ? 0 : level;
        return tile;
    }
};

}  // namespace match3
