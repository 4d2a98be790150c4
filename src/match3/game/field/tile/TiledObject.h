#pragma once
// The cell-layer object of an autotiled cover or tile: it holds the reference on its cell's
// node that the factory acquired for it, attaches itself there (one more reference) and, while
// its tile status is on, holds a tile request; with the status off the request is withdrawn
// and its view draws the cell's tile alone. The level it reports to the renderer (the display
// level) follows its level unless an effect shows another through the tag "tile_level". Hot
// lava at level 0 now and then starts an idle particle when nudged. On destruction it releases
// its attachment; the node stays filed, without requests, for the renderer's life. Pooled apart
// from plain cell-layer objects.

#include <cstdint>
#include <string>

#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/tile/ITileObjectBase.h"
#include "match3/game/field/tile/ITiledObject.h"

namespace match3 {

class EffectObject;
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

    // The display level.
    int32_t getLevel() const override { return displayLevel_; }
    // The real level of the cover or tile.
    int32_t level() const { return level_; }
    // One level fewer, shown at the object's cell; a golden tile first runs
    // "TileGoldenLevelDestroy" with the level it had. Nothing without a view.
    void decreaseLevel();
    // The level given, shown at the object's cell. Nothing without a view.
    void update_level(int32_t level);
    // Whether the object holds a tile request.
    bool getTileStatus() const override { return hasRequest_; }
    // Whether the object wants to be part of the area.
    bool tileStatus() const { return tileStatus_; }
    void setTileStatus(bool flag) override;
    // Queues the view's own update, then at once rebuilds the embed view and brings the
    // request up to date.
    void updateTile(int32_t row, int32_t column) override;
    // "tile_level": "restore" shows the real level again, any other action the number it
    // starts with (0 without digits).
    void notifyTag(const std::string& tag, const std::string& action) override;
    // The base (invisible), then the tile status off.
    void hideWaveSpawn() override;
    // Hot lava at level 0 without a particle and without an embedded chip may start its idle
    // particle (chance HotlavaParticleChance), near the cell's centre or towards a neighbour of
    // the same renderer, and then answers HotlavaParticleDelay; otherwise 0. A missing particle
    // template is refused ("empty_effect") with nothing started.
    double nudge() override;
    EffectObject* activeParticle() const { return activeParticle_; }
    void onDisposed(FieldObject& object) override;
    void onAddedToField(GameField& field) override;
    void onRemovedFromField() override;
    // The base, then the node is released with the object's request.
    void destroy() override;
    void dispose() override;
    std::string className() const override { return "match3::TiledObject"; }
    // The chip sunk into the tile at level 0 when the tileset has an embed picture; null
    // otherwise. Made again at every tile update.
    EmbedView* embedView() const { return embed_; }

    // Set when a garden flower of this cell leaves as a score pickup.
    bool pickedUp = false;
    bool added() const { return added_; }

private:
    friend class kestrel::FreeList<TiledObject>;
    TiledObject() = default;
    ~TiledObject() override = default;

    void dropEmbed();
    void makeEmbed(int32_t row, int32_t column);
    void updateTileStatus();
    void setDisplayLevel(int32_t level);

    int32_t tiledType_ = 0;
    TileRendererNode* node_ = nullptr;
    EmbedView* embed_ = nullptr;
    EffectObject* activeParticle_ = nullptr;
    int32_t level_ = 0;
    int32_t displayLevel_ = 0;
    bool tileStatus_ = true;
    bool hasRequest_ = true;
    bool added_ = false;
};

}  // namespace match3
