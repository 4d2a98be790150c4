#pragma once
// The picture of one snake piece (tail, body or head) at half size, mirrored, flipped and,
// for a vertical snake, turned a quarter so that the picture's x axis points down the
// screen. A head also draws its eyes upright at the oriented point (30, -28.5). Drawn at the
// sort layer CoverSnake. Pooled.

#include <cstdint>

#include "match3/game/field/chip/CellLayerView.h"
#include "math/Matrix2D.h"

namespace kestrel {
template <class T>
class FreeList;
}  // namespace kestrel

namespace match3 {

class SnakePieceView final : public CellLayerView {
public:
    static constexpr double EyesX = 30;
    static constexpr double EyesY = -28.5;

    static SnakePieceView* Make(int32_t type, bool mirror, bool flip, bool vertical);
    // The orientation of a piece: the mirror and flip scales, then the quarter turn.
    static kestrel::Matrix2D Orientation(bool mirror, bool flip, bool vertical);

    int32_t type() const { return type_; }
    bool mirror() const { return mirror_; }
    bool flip() const { return flip_; }
    bool vertical() const { return vertical_; }

    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override;
    void dispose() override;

private:
    friend class kestrel::FreeList<SnakePieceView>;
    SnakePieceView() = default;
    ~SnakePieceView() override = default;

    int32_t type_ = 0;
    bool mirror_ = false;
    bool flip_ = false;
    bool vertical_ = false;
};

}  // namespace match3
