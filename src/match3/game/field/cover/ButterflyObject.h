#pragma once
// The object of a sleeping butterfly, red or violet: at once a leveled blocker (the butterfly
// picture, its primary view), a cell of the butterfly area of its colour (a tile view on the
// colour's tileset renderer, whose cell node it holds with a tile request while its tile
// status is on) and a link to its neighbours (the connector view). A lost level shakes the
// chain of same-coloured butterflies around it, breadth first, up to three steps away.
//
// The butterfly type reads as the engine reads it: 0 red, any other value violet.

#include <cstdint>
#include <string>

#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/tile/ITileObjectBase.h"
#include "match3/game/field/tile/ITiledObject.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class CoverButterfly;
class CoverButterflyConnetctorView;
class CoverViewBlocker;
class EngineCell;
class TileRenderer;
class TileRendererNode;
class TileViewButterfly;

class ButterflyObject final : public CellLayerObject, public ITiledObject, public ITileObjectBase {
public:
    static constexpr int32_t TileLayer = 299;
    static constexpr const char* ConnectorTag = "connector";

    // The views of the cover's colour; the node of the cover's cell on the renderer is acquired
    // with a tile request.
    static ButterflyObject* Make(TileRenderer& tileRenderer, const CoverButterfly& cover,
                                 int32_t flags, const EngineCell& cell);
    // The colour the views draw.
    static bool IsRed(const CoverButterfly& cover);

    CoverViewBlocker* blockerView() const;
    TileViewButterfly* tileView() const { return tileView_; }
    CoverButterflyConnetctorView* connectorView() const { return connectorView_; }
    TileRendererNode* node() const { return node_; }
    bool red() const { return red_; }

    int32_t getLevel() const override { return 0; }
    bool getTileStatus() const override { return hasTileRequest_; }
    void setTileStatus(bool flag) override;
    void hideWaveSpawn() override;
    void notifyTag(const std::string& tag, const std::string& action) override;
    void updateTile(int32_t row, int32_t column) override;
    void onAddedToField(GameField& field) override;
    void onRemovedFromField() override;
    void update(double dt) override;
    void prerender() override;
    void destroy() override;
    void dispose() override;
    std::string className() const override { return "match3::ButterflyObject"; }

    // One level fewer on the picture, the colour's level effect with the cover's level, then
    // the chain shake.
    void levelDestroy(const CoverButterfly& cover);
    // "ShakeButterfly1" (depth 0 or 1), "ShakeButterfly2" (2) or "ShakeButterfly3" (3 and
    // more), with the delay as its number.
    void shakeButterfy(double seconds, int32_t depth);
    void shakeButterflies();
    // The colour's destroy effect becomes the death effect, unless the cover's score pickups
    // were shown (their effect is the death effect then).
    void destroyButterfly(const CoverButterfly& cover);
    // The colour's score destroy effect becomes the death effect.
    void destyroyWithPickUps(const CoverButterfly& cover);

protected:
    void onOrderTokenChanged(OrderToken* token) override;

private:
    friend class kestrel::FreeList<ButterflyObject>;
    ButterflyObject() = default;
    ~ButterflyObject() override = default;

    TileViewButterfly* tileView_ = nullptr;
    CoverButterflyConnetctorView* connectorView_ = nullptr;
    TileRendererNode* node_ = nullptr;
    bool red_ = true;
    bool tileStatus_ = true;
    bool hasTileRequest_ = true;
};

}  // namespace match3
