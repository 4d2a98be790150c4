#pragma once
// The liquid of one cell: a square of the liquid's colour, strong (0.7) while the field's
// active level for that liquid type reaches the cell's level and faint (0.25) otherwise, with
// the level in figures over it. Centred on the cell.
//
// A plain display object that the canvas field places in its liquid layer while the cell has
// liquid; each Make takes one from the class's free list, dispose puts it back.

#include <array>
#include <cstdint>

#include "display/tree/DisplayObject.h"

namespace kestrel {
class Text;
}

namespace match3 {

class CanvasField;
class LiquidCell;

class CanvasLiquid final : public kestrel::DisplayObject {
public:
    // The colour of each liquid type, 0xRRGGBB, shared with the liquid tool. A type beyond the
    // table has no colour, and its square is not drawn.
    static constexpr std::array<uint32_t, 6> LiquidColors{0x0B4ADA, 0x1FDA0B, 0xDA710B,
                                                          0xD80BDA, 0xD3DA0B, 0x0BCEDA};

    static kestrel::DisplayRef<CanvasLiquid> Make(CanvasField& field, int32_t row, int32_t column);
    static double Alpha(int32_t activeLevel, int32_t level) {
        return activeLevel >= level ? 0.7 : 0.25;
    }
    static size_t CachedCount();

    // Takes the cell's liquid and shows its level, making the level text at first use.
    void reload(LiquidCell& shown);
    // Forgets the liquid and the canvas, leaves the layer and goes back on the free list.
    void dispose() override;
    void doOwnRender(kestrel::Render2D& render) override;

    int32_t row = 0;
    int32_t column = 0;
    CanvasField* canvas = nullptr;
    LiquidCell* liquid = nullptr;
    // Made at the first reload and kept across uses.
    kestrel::DisplayRef<kestrel::Text> levelText;

private:
    CanvasLiquid() = default;
};

}  // namespace match3
