#pragma once
// A track piece on the board: the tile of its two sides, the open ends of the track line
// (drawn in the neighbouring cell), and an idle particle effect along the piece at a third of
// real speed. The effect is a second view the object owns, sharing the piece's draw-order
// token one sort layer above it and following every effect applied to the piece. Pooled.
//
// An end opens towards a cell of the active frame that holds no track; a magnet entering the
// piece latches the next piece's end towards it open at once, until the object goes back to
// its pool. A piece whose two sides are equal has a mask without a tile: it draws no tile and
// warns when made.

#include <cstdint>
#include <string>

#include "display/tree/DisplayObject.h"
#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/chip/CellLayerView.h"
#include "match3/level/Side.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class CoverTrack;

class TrackView final : public CellLayerView {
public:
    static TrackView* Make(const Side* side1, const Side* side2);
    // The bit of a straight side (right 1, bottom 2, left 4, top 8) and the sum of a piece's
    // two.
    static int32_t SideBit(const Side& side) { return 1 << side.straightIndex(); }
    static int32_t Mask(const Side& side1, const Side& side2) {
        return SideBit(side1) + SideBit(side2);
    }

    const Side* side1() const { return side1_; }
    const Side* side2() const { return side2_; }
    bool side1Open = false;
    bool side2Open = false;

    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override;
    void dispose() override;

private:
    friend class kestrel::FreeList<TrackView>;
    TrackView() = default;
    ~TrackView() override = default;

    const Side* side1_ = nullptr;
    const Side* side2_ = nullptr;
};

class TrackEffectView final : public CellLayerView {
public:
    static TrackEffectView* Make(const Side* side1, const Side* side2);
    // The turn of the effect: a straight piece along side1; a corner by its pair of sides
    // only (bottom and left 0, left and top pi/2, top and right pi, right and bottom 3pi/2).
    static double Angle(const Side& side1, const Side& side2);
    static bool Straight(const Side& side1, const Side& side2);

    bool hasIdleEffect() const { return static_cast<bool>(idleEffect_); }

    void updateCellLayerView(GameField& field, double dt) override;
    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override;
    void destroy() override;
    void dispose() override;

private:
    friend class kestrel::FreeList<TrackEffectView>;
    TrackEffectView() = default;
    ~TrackEffectView() override = default;

    const Side* side1_ = nullptr;
    const Side* side2_ = nullptr;
    kestrel::DisplayObjectRef idleEffect_;
};

class TrackObject final : public CellLayerObject {
public:
    static TrackObject* Make(CoverTrack& track);

    // A magnet enters this piece and leaves it by newSide: the next piece that way shows its
    // end towards this one open at once.
    void consumed(FieldObject& fromCell, FieldObject& toCell, const Side& newSide);
    // The base's queued update, then the open ends again.
    void updateTile(int32_t row, int32_t column) override;

    void onAddedToField(GameField& field) override;
    void onRemovedFromField() override;
    void update(double dt) override;
    void prerender() override;
    void destroy() override;
    void dispose() override;

    CoverTrack* track() const { return track_; }
    const Side* side1() const { return side1_; }
    const Side* side2() const { return side2_; }
    bool side1Open() const { return side1Open_; }
    bool side2Open() const { return side2Open_; }
    bool forceSide1Open() const { return forceSide1Open_; }
    bool forceSide2Open() const { return forceSide2Open_; }
    TrackView* trackView() const;
    TrackEffectView* effectView() const { return effectView_; }

    std::string className() const override { return "match3::TrackObject"; }

protected:
    void onOrderTokenChanged(OrderToken* token) override;

private:
    friend class kestrel::FreeList<TrackObject>;
    TrackObject() = default;
    ~TrackObject() override = default;

    // From the engine's active cells next to the piece and the latched flags.
    void updateOpenEnds();
    void applyFlags();

    CoverTrack* track_ = nullptr;
    const Side* side1_ = nullptr;
    const Side* side2_ = nullptr;
    bool side1Open_ = false;
    bool side2Open_ = false;
    bool forceSide1Open_ = false;
    bool forceSide2Open_ = false;
    TrackEffectView* effectView_ = nullptr;
};

}  // namespace match3
