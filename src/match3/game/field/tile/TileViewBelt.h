#pragma once
// The views of a conveyor belt piece, which carries chips in from the side `dir_from` and out
// through `dir_to` (0 right, 1 down, 2 left, 3 up; the two differ). TileViewBelt draws the
// piece's picture, filed by (1 << dir_from) + (1 << dir_to); TileViewBeltArrows draws two
// arrows half a cycle apart that run from the entry side through the centre to the exit
// side at the field's belt phase, turning at corners and fading in or out where the belt has
// no continuation. A piece whose directions are equal or outside 0 to 3 draws neither, and
// warns once when it is made. Pooled.

#include <cstdint>

#include "match3/game/field/chip/CellLayerView.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class TileViewBelt final : public CellLayerView {
public:
    static TileViewBelt* Make(int32_t dirFrom, int32_t dirTo);
    // Whether the pair names a belt piece: two different directions from 0 to 3.
    static bool ValidPiece(int32_t dirFrom, int32_t dirTo);

    int32_t dir_from() const { return dirFrom_; }
    int32_t dir_to() const { return dirTo_; }
    // The picture's slot in the belt pictures; -1 for a piece that is not one.
    int32_t pictureMask() const;

    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override { return Make(dirFrom_, dirTo_); }
    void dispose() override;

private:
    friend class kestrel::FreeList<TileViewBelt>;
    TileViewBelt() = default;
    ~TileViewBelt() override = default;

    int32_t dirFrom_ = 0;
    int32_t dirTo_ = 0;
};

class TileViewBeltArrows final : public CellLayerView {
public:
    // One arrow's place, turn, size and alpha at a phase, in the frame of the cell's centre.
    struct Arrow {
        double x = 0;
        double y = 0;
        double angle = 0;
        double scale = 1;
        double alpha = 1;
    };

    static TileViewBeltArrows* Make(int32_t dirFrom, int32_t dirTo);

    // The ease-in-out cubic and quintic of the arrows.
    static double Interp(double u);
    static double EaseInOutQuint(double x);

    int32_t dir_from() const { return dirFrom_; }
    int32_t dir_to() const { return dirTo_; }
    // The continuation flags and the corner flag, worked out at each tile update: the belt
    // goes on across a side where the visible neighbour holds a belt piece or a portal source
    // end facing back, or where a portal pair joins the piece's own side to another end (out
    // through a source end at the exit, in through a target end at the entry).
    int32_t start_a() const { return startA_; }
    int32_t end_a() const { return endA_; }
    bool corner() const { return corner_; }
    // Sets what a tile update works out from the neighbours (for a view off a field).
    void setContinuations(int32_t startA, int32_t endA);

    // Arrow k (0 or 1) at the belt phase, for cells of `cellSize` pixels.
    Arrow arrow(int32_t k, double phase, double cellSize) const;

    void updateTile(GameField& field, int32_t row, int32_t column) override;
    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override;
    void dispose() override;

private:
    friend class kestrel::FreeList<TileViewBeltArrows>;
    TileViewBeltArrows() = default;
    ~TileViewBeltArrows() override = default;

    int32_t dirFrom_ = 0;
    int32_t dirTo_ = 0;
    bool valid_ = false;
    int32_t startX_ = 0;
    int32_t startY_ = 0;
    int32_t endX_ = 0;
    int32_t endY_ = 0;
    bool corner_ = false;
    int32_t startA_ = 0;
    int32_t endA_ = 0;
};

}  // namespace match3
