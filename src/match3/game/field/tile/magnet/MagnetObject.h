#pragma once
// A magnet on the board: its picture stands upright for the side it faces while its container
// is turned towards that side, so the move effects ("MagnetMoveStraight", "MagnetMoveTurnLeft",
// "MagnetMoveTurnRight"), the bump and the collect act in the magnet's own frame. The object
// never places or turns its container after creation: the effects carry it from cell to cell
// and send "#side" / "update" when the picture should turn. An idle glow runs over it. Pooled.

#include <cstdint>
#include <string>

#include "display/tree/DisplayObject.h"
#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/chip/CellLayerView.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class CoverMagnet;
class Side;

class MagnetView final : public CellLayerView {
public:
    static MagnetView* Make(const Side* side);

    // The side whose picture is shown.
    const Side* side = nullptr;
    bool hasIdleEffect() const { return static_cast<bool>(idleEffect_); }

    void updateCellLayerView(GameField& field, double dt) override;
    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override;
    void destroy() override;
    void dispose() override;

private:
    friend class kestrel::FreeList<MagnetView>;
    MagnetView() = default;
    ~MagnetView() override = default;

    kestrel::DisplayObjectRef idleEffect_;
};

class MagnetObject final : public CellLayerObject {
public:
    static constexpr const char* MoveStraight = "MagnetMoveStraight";
    static constexpr const char* MoveTurnLeft = "MagnetMoveTurnLeft";
    static constexpr const char* MoveTurnRight = "MagnetMoveTurnRight";

    static MagnetObject* Make(CoverMagnet& cover);
    // The move effect for a magnet travelling in `side` that goes on in `newSide`: a quarter
    // turn clockwise on screen turns left in the magnet's frame.
    static const char* MoveEffect(const Side& side, const Side& newSide);
    // The container angle in degrees for a magnet facing the side: down 0, right -90, left 90,
    // up -180.
    static double ContainerAngle(const Side& side);

    void move(FieldObject& fromCell, FieldObject& toCell, const Side& newSide);
    void bump(FieldObject& fromCell, FieldObject& toCell);
    // "MagnetDestroy", kept as the dead effect.
    void collect(FieldObject& fromCell, FieldObject& toCell);
    // "#side" / "update" shows the travelling side; other "#side" actions do nothing.
    void notifyTag(const std::string& tag, const std::string& action) override;
    void dispose() override;

    CoverMagnet* cover() const { return cover_; }
    const Side* side() const { return side_; }
    MagnetView* magnetView() const;

    std::string className() const override { return "match3::MagnetObject"; }

private:
    friend class kestrel::FreeList<MagnetObject>;
    MagnetObject() = default;
    ~MagnetObject() override = default;

    CoverMagnet* cover_ = nullptr;
    const Side* side_ = nullptr;
};

}  // namespace match3
