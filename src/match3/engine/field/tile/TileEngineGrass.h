#pragma once
// A grass patch: its first accepted hit removes it and stops grass growing for the rest of
// the turn. Only grass that stood on an active cell when the last move was prepared spreads.
// Saved as "grass".

#include "match3/engine/field/tile/Tile.h"

namespace match3 {

class TileEngineGrass : public PooledTile<TileEngineGrass> {
public:
    static TileEngineGrass* Make(Field& field);
    static TileEngineGrass* Read(Field& field, kestrel::IRead& archive);

    void dispose() override;
    int32_t getLayer() const override { return LayerGrass; }
    std::string getID() const override { return "grass"; }
    std::string getDescription() const override { return "grass"; }
    int32_t getLevels() const override { return 1; }
    bool canSeeThrough(Field&) const override { return false; }
    bool applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) override;
    void onSyncToField(Field& field) override;
    void onPreMove(Field& field) override;

    bool marked = false;
};

}  // namespace match3
