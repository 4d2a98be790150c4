#pragma once
// The field object of a subchip (an energy cube). At rest it does not draw itself: it holds a
// tile request on its cell's node of the energy cube renderer, so that neighbouring cubes join
// into one patch. While it moves, or while its tile status is off, the request is withdrawn
// and its view draws the standalone cube. It moves with its own chip movement, follows its
// subchip to the cell where it stops, and splashes in the frame after the first landing of a
// fall. Pooled.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "match3/game/field/chip/ChipMovement.h"
#include "match3/game/field/object/FieldObject.h"
#include "match3/game/field/tile/ITileObjectBase.h"
#include "match3/game/field/tile/ITiledObject.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class Subchip;
class SubchipView;
class TileRendererNode;

class SubchipObject final : public FieldObject, public ITiledObject, public ITileObjectBase {
public:
    // The least rebound speed (pixels per second) that keeps a subchip bouncing.
    static constexpr double MinBounceVelocity = 120;
    // The delay from the first landing of a fall to its splash (seconds).
    static constexpr double SplashDelay = 0.001;

    // The node is the reference acquired for the subchip's cell, which the object now holds.
    static SubchipObject* Make(Subchip& subchip, SubchipView& view, TileRendererNode& node);

    Subchip* subchip() const { return subchip_; }
    // Null once the object is destroyed.
    SubchipView* view() const { return view_; }
    TileRendererNode* node() const { return node_; }
    ObjectView* primaryView() const override;

    // The tileset level at which the cube's cell is drawn.
    int32_t getLevel() const override { return 1; }
    // Whether the object holds a tile request.
    bool getTileStatus() const override { return hasRequest_; }
    // Whether the object wants its tile (switched by the scripts and the wave spawner).
    bool tileStatus() const { return tileStatus_; }
    bool moving() const { return moving_ != 0; }
    // Seconds until the landing splash; NaN when none is due.
    double splashTime() const { return splashTime_; }
    void setTileStatus(bool flag) override;
    // The base (invisible), then the tile status off.
    void hideWaveSpawn() override;

    void onBounce(bool isFirstBounce, double velocity) override;
    void onBounceStop() override;
    void addMoving() override;
    void removeMoving() override;
    void update(double dt) override;
    void placeAtCellPosition(int32_t row, int32_t column) override;
    void placeAtPosition(double x, double y) override;
    void onAddedToField(GameField& field) override;
    void onRemovedFromField() override;
    void prerender() override;
    // The base, then the view is disposed, the node released with the request and the
    // movement dropped.
    void destroy() override;
    void dispose() override;
    std::string className() const override { return "match3::SubchipObject"; }

    ChipMovement movement{*this};

protected:
    void onOrderTokenChanged(OrderToken* token) override;

private:
    friend class kestrel::FreeList<SubchipObject>;
    SubchipObject() = default;
    ~SubchipObject() override = default;

    void updateMoving();
    // Follows the subchip to its cell when it wants its tile, brings the request up to date and
    // lets the view draw the cube exactly while no tile is requested.
    void updateTile();
    void splash();

    Subchip* subchip_ = nullptr;
    SubchipView* view_ = nullptr;
    TileRendererNode* node_ = nullptr;
    double splashTime_ = std::numeric_limits<double>::quiet_NaN();
    bool tileStatus_ = true;
    bool hasRequest_ = true;
    int32_t moving_ = 0;
};

}  // namespace match3
