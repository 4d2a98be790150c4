#pragma once
// A gum tile: goes at its first accepted hit and stops gum growing for the rest of the turn.
// Only gum that stood on an active cell when the last move was prepared spreads. Saved as
// "gum".

#include "match3/engine/field/tile/Tile.h"

namespace match3 {

class TileEngineGum : public PooledTile<TileEngineGum> {
public:
    static TileEngineGum* Make(Field& field);
    static TileEngineGum* Read(Field& field, kestrel::IRead& archive);

    void dispose() override;
    int32_t getLayer() const override { return LayerGum; }
    std::string getID() const override { return "gum"; }
    std::string getDescription() const override { return "gum"; }
    int32_t getLevels() const override { return 1; }
    bool applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) override;
    void onSyncToField(Field& field) override;
    void onPreMove(Field& field) override;

    bool marked = false;
    // Set by the destroying hit before the listener hears of it, so the view stops drawing
    // the gum's connections to it.
    bool destroyed = false;
};

}  // namespace match3
