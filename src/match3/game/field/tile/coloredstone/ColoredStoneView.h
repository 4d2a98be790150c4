#pragma once
// The view of a coloured stone: the picture of its colour and level from the coloured stone
// pictures; nothing for a colour that is not exact. Pooled.

#include <cstdint>

#include "match3/game/field/chip/CellLayerView.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class Color;

class ColoredStoneView final : public CellLayerView {
public:
    static ColoredStoneView* Make(const Color* color, int32_t level);

    void destroyLayer() { --level_; }
    int32_t level() const { return level_; }
    const Color* color() const { return color_; }

    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override;
    void dispose() override;

private:
    friend class kestrel::FreeList<ColoredStoneView>;
    ColoredStoneView() = default;
    ~ColoredStoneView() override = default;

    const Color* color_ = nullptr;
    int32_t level_ = 0;
};

}  // namespace match3
