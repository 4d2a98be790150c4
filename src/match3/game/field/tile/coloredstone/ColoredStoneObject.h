#pragma once
// The field object of a coloured stone: it counts its own layers, runs
// "ColoredStoneLayerDestroy" with the layer and the colour's name on each loss and
// "ColoredStoneDestroy" with the level it still has when it goes (a destroying hit takes it
// whole, so that level need not be 0). Pooled.

#include <cstdint>
#include <string>

#include "match3/game/field/chip/CellLayerObject.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class Color;
class ColoredStoneView;
class CoverColoredStone;

class ColoredStoneObject final : public CellLayerObject {
public:
    static ColoredStoneObject* Make(CoverColoredStone& cover);

    void runDestroyLayer();
    void runDestroy();
    void dispose() override;

    // The cover colour's visual colour; null for a cover without one.
    const Color* color() const { return color_; }
    const Color* getColor() const override { return color_; }
    int32_t level() const { return level_; }
    ColoredStoneView* stoneView() const;
    // The colour's name as the effects receive it; empty without a colour.
    std::string colorName() const;

    std::string className() const override { return "match3::ColoredStoneObject"; }

private:
    friend class kestrel::FreeList<ColoredStoneObject>;
    ColoredStoneObject() = default;
    ~ColoredStoneObject() override = default;

    const Color* color_ = nullptr;
    int32_t level_ = 0;
};

}  // namespace match3
