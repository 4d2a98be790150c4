#pragma once
// The cell-layer object of an autotiled cover or tile: it holds the reference on its cell's
// node that the factory acquired for it, attaches itself there (one more reference) and, while
// its tile status is on, holds a tile request; with the status off the request is withdrawn
// and its view draws the cell's tile alone. On destruction it releases its attachment; the
// node stays filed, without requests, for the renderer's life. Pooled apart from plain
// cell-layer objects.

#include <cstdint>
#include <string>

#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/tile/ITileObjectBase.h"
#include "match3/game/field/tile/ITiledObject.h"

namespace match3 {

class EmbedView;
class TileRendererNode;
class TiledView;

class TiledObject final : public CellLayerObject, public ITiledObject, public ITileObjectBase {
public:
    static constexpr int32_t TYPE_CHOCOLATE = 0;
    static constexpr int32_t TYPE_HOTLAVA = 1;
    static constexpr int32_t TYPE_JAM = 3;
    static constexpr int32_t TYPE_ICE = 4;
    static constexpr int32_t TYPE_VOLCANO_CHOCOLATE = 5;
    static constexpr int32_t TYPE_VOLCANO_HOTLAVA = 6;
    static constexpr int32_t TYPE_GOLDEN = 7;
    static constexpr int32_t TYPE_GRASS = 8;
    static constexpr int32_t TYPE_GARDEN = 9;
    static constexpr int32_t TYPE_LEAF = 10;
    static constexpr int32_t TYPE_BUTTERFLY_RED = 11;
    static constexpr int32_t TYPE_BUTTERFLY_VIOLET = 12;

    // The view's tiled type must be the object's ("tiled type mismatch" otherwise, nothing
    // taken); the node is the reference acquired for this object, which it now holds.
    static TiledObject* Make(int32_t tiledType, TiledView& view, TileRendererNode& node);

    int32_t tiledType() const { return tiledType_; }
    TiledView* tiledView() const;
    // Null once the object is destroyed.
    TileRendererNode* node() const { return node_; }

    int32_t getLevel() const override;
    // One level fewer, shown at the object's cell; a golden tile first runs
    // "TileGoldenLevelDestroy" with the level it had. Nothing without a view.
    void decreaseLevel();
    // The level given, shown at the object's cell. Nothing without a view.
    void update_level(int32_t level);
    bool getTileStatus() const override { return tileStatus_; }
    void setTileStatus(bool flag) override;
    // The base (invisible), then the tile status off.
    void hideWaveSpawn() override;
    // The base, then the node is released with the object's request.
    void destroy() override;
    void dispose() override;
    std::string className() const override { return "match3::TiledObject"; }
    // The chip sunk into the tile at level 0 when the tileset has an embed picture; null
    // otherwise. Made again at every tile update.
    EmbedView* embedView() const { return embed_; }

protected:
    void doUpdateTile(int32_t row, int32_t column) override;

private:
    friend class kestrel::FreeList<TiledObject>;
    TiledObject() = default;
    ~TiledObject() override = default;

    void dropEmbed();

    int32_t tiledType_ = 0;
    TileRendererNode* node_ = nullptr;
    EmbedView* embed_ = nullptr;
    bool tileStatus_ = true;
};

}  // namespace match3
