#pragma once
// The links of a butterfly to its neighbours of the same colour: "RedButterflyConnection" or
// "VioletButterflyConnection" drawn unturned towards the right neighbour and a quarter turn
// round (its x axis pointing down the screen) towards the lower one, with the butterfly's cell
// centre at the origin. Links only look right and down, so each pair is drawn once. The flags
// are worked out at each tile update of the butterfly's cell; the butterfly object copies its
// own matrix and alpha into this view before each frame. A view type other than the two
// butterflies' draws nothing. Pooled.

#include <cstdint>

#include "match3/game/field/chip/CellLayerView.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class CoverButterflyConnetctorView final : public CellLayerView {
public:
    // The quarter turn of the downward link, in radians.
    static constexpr double DownTurn = 1.5707963267948966;

    // `viewType` is the butterfly's blocker view type: 12 red, 13 violet.
    static CoverButterflyConnetctorView* Make(int32_t viewType);
    // Whether a link joins the cell to the neighbour: both loaded on the board, the cell with
    // a butterfly of its own, the neighbour with one not destroyed and of the same type.
    static bool Connects(GameField& field, int32_t row, int32_t column, int32_t neighbourRow,
                         int32_t neighbourColumn);

    int32_t getButerglyViweType() const { return viewType_; }
    bool right() const { return right_; }
    bool down() const { return down_; }

    void updateTile(GameField& field, int32_t row, int32_t column) override;
    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    // The same view type; the flags wait for the clone's own tile update.
    ObjectView* clone() const override;
    // A second dispose is refused ("double free").
    void dispose() override;

private:
    friend class kestrel::FreeList<CoverButterflyConnetctorView>;
    CoverButterflyConnetctorView() = default;
    ~CoverButterflyConnetctorView() override = default;

    int32_t viewType_ = 0;
    bool right_ = false;
    bool down_ = false;
};

}  // namespace match3
