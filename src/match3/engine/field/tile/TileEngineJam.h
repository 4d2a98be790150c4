#pragma once
// Jam: a mark that spreads from cell to cell with the hits that start in jam. No hit ever
// removes it; only a wave or the cell's disposal does. Saved as "jam".

#include "match3/engine/field/tile/Tile.h"

namespace match3 {

class TileEngineJam : public PooledTile<TileEngineJam> {
public:
    static TileEngineJam* Make(Field& field);

    void dispose() override;
    int32_t getLayer() const override { return LayerJam; }
    std::string getID() const override { return "jam"; }
    std::string getDescription() const override { return "jam"; }
    bool willAcceptHit(Field&, const HitSource&) const override { return false; }
    bool isCoveringFossil(Field&) const override { return false; }
    bool isJamTile() const override { return true; }
};

}  // namespace match3
