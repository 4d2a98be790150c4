#pragma once
// The picture of a bird nest, drawn by the nest's main piece over both of its cells: the
// "CoverNest" picture, turned a quarter turn back (its x axis pointing up the screen) for a
// horizontal nest and unturned for a vertical one. Pooled.

#include <cstdint>

#include "match3/game/field/chip/CellLayerView.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class Direction;

class NestPieceView final : public CellLayerView {
public:
    // The quarter turn back of a horizontal nest, in radians.
    static constexpr double HorizontalTurn = -1.5707963267948966;

    // A null direction is refused ("nest_without_direction").
    static NestPieceView* Make(const Direction* direction);

    const Direction* direction() const { return direction_; }
    bool horizontal() const;

    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override;
    // A second dispose is refused ("double free").
    void dispose() override;

private:
    friend class kestrel::FreeList<NestPieceView>;
    NestPieceView() = default;
    ~NestPieceView() override = default;

    const Direction* direction_ = nullptr;
};

}  // namespace match3
