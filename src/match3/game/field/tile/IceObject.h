#pragma once
// The field object of an ice tile. Its cell is part of the ice renderer's surface while its
// tile status is on; once only the last layer is left, the cell is also tinted by the
// highlight renderer of what else the cell holds (a fossil link, a road, golden ground, grass
// or jam; at most one, the later of that list winning). With the status off it leaves both
// and its view draws the isolated ice. Pooled.

#include <array>
#include <cstdint>
#include <string>

#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/tile/ITileObjectBase.h"
#include "match3/game/field/tile/ITiledObject.h"
#include "match3/game/field/tile/TiledView.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class EngineCell;
class TileEngineIce;
class TileRenderer;
class TileRendererNode;

struct IceHighlightFeature {
    int32_t feature;
    uint32_t color;
    double alpha;
};

// The ice's view: a tiled view of type 4 kept at sort layer TileBigIce whatever level it
// shows, so its isolated copy lies over the surface and its tint. Pooled.
class TileViewIce final : public TiledView {
public:
    static TileViewIce* Make(TileRenderer& renderer, int32_t layer, int32_t level);
    void update_level(int32_t level);
    ObjectView* clone() const override;
    void dispose() override;

private:
    friend class kestrel::FreeList<TileViewIce>;
    TileViewIce() = default;
    ~TileViewIce() override = default;

    int32_t layer_ = 0;
};

class IceObject final : public CellLayerObject, public ITiledObject, public ITileObjectBase {
public:
    static constexpr int32_t FeatureFossilBit = 1;
    static constexpr int32_t FeatureRoadBit = 2;
    static constexpr int32_t FeatureGrassBit = 4;
    static constexpr int32_t FeatureJamBit = 8;
    static constexpr int32_t FeaturePinkGrassBit = 16;
    static const std::array<IceHighlightFeature, 5> HighlightFeatures;

    // The feature of an engine cell by the tests in order fossil, road, golden, grass, jam,
    // a later match replacing an earlier one; 0 when none matches.
    static int32_t FeaturesOf(const EngineCell& cell);

    // The ice of cell (row, column), on the ice renderer.
    static IceObject* Make(const TileEngineIce& tile, TileRenderer& renderer, int32_t row,
                           int32_t column);

    int32_t getLevel() const override { return displayLevel_; }
    bool getTileStatus() const override { return hasRequest_; }
    void setTileStatus(bool flag) override;
    void hideWaveSpawn() override;
    // "IceTileLevelDestroy" with the current level, then one layer less, shown at the cell.
    void decreaseLevel();
    // The queued tile update, then the highlight feature of the cell (on a field).
    void updateTile(int32_t row, int32_t column) override;
    // The highlight of `features` (0 for none), taken from `highlight` (null without one).
    void updateFeatures(int32_t features, TileRenderer* highlight);

    int32_t features() const { return highlightFeatures_; }
    bool hasHighlightRequest() const { return hasHighlightRequest_; }
    TileRendererNode* node() const { return node_; }
    TileRendererNode* highlightNode() const { return highlightNode_; }
    TileViewIce* iceView() const;

    void destroy() override;
    void dispose() override;
    std::string className() const override { return "match3::IceObject"; }

private:
    friend class kestrel::FreeList<IceObject>;
    IceObject() = default;
    ~IceObject() override = default;

    void updateRequests();

    int32_t level_ = 0;
    int32_t displayLevel_ = 0;
    bool tileStatus_ = true;
    TileRendererNode* node_ = nullptr;
    bool hasRequest_ = false;
    TileRendererNode* highlightNode_ = nullptr;
    int32_t highlightFeatures_ = -1;
    bool hasHighlightRequest_ = false;
};

}  // namespace match3
