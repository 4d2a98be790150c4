#pragma once
// The view of an autotiled cover or tile cell. The cell's tile itself belongs to the tile
// renderer's grid; the view keeps the level the object wants drawn and whether the tile is
// isolated (switched out of the grid), draws the isolated tile alone while it is, and draws
// on top what the grid does not: the volcano sprite of the two volcano types and the garden
// sprite (with a flower when its level is above 0). Clones always draw the isolated tile.
// Pooled.

#include <cstdint>

#include "match3/game/field/chip/CellLayerView.h"
#include "match3/game/field/tile/TileNodeInfo.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class TileRenderer;

class TiledView : public CellLayerView {
public:
    static TiledView* Make(TileRenderer& renderer, int32_t tiledType, int32_t layer, int32_t level);

    TileRenderer& renderer() const { return *renderer_; }
    int32_t tiledType() const { return tiledType_; }
    int32_t getLevel() const { return level_; }
    // A different level changes what the network draws.
    void update_level(int32_t level);
    bool isolatedTile() const { return isolatedTile_; }
    void setIsolatedTile(bool isolated) { isolatedTile_ = isolated; }

    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override;
    void dispose() override;

    // The cell's fixed values, set by the object once it is attached to the node.
    TileNodeInfo info;

protected:
    friend class kestrel::FreeList<TiledView>;
    TiledView() = default;
    ~TiledView() override = default;

    void initializeTiledView(TileRenderer& renderer, int32_t tiledType, int32_t layer,
                             int32_t level);
    // What a clone takes over: the same cell, drawn isolated.
    void cloneData(TiledView& copy) const;

private:
    TileRenderer* renderer_ = nullptr;
    int32_t tiledType_ = 0;
    int32_t level_ = 0;
    bool isolatedTile_ = false;
};

}  // namespace match3
