#pragma once
// Puts, fills and erases cat baskets while dragged. Without a colour it puts a basket of four
// grey cats in every cell dragged over (Shift: erases baskets); with a colour it puts a cat of
// that colour in the quarter of a basket under the pointer (Shift: takes the cat there away),
// leaving cells without a basket alone. A basket without cat data counts as four empty
// quarters.

#include <array>

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class Color;

class ToolCoverCatsBusket : public Tool {
public:
    // Null: the plain basket tool; else colourless (grey) or an exact colour.
    explicit ToolCoverCatsBusket(const Color* color = nullptr) : color(color) {}
    const ToolLayer& getLayer() const override { return ToolLayer::Cover; }
    void onTouchMove(double x, double y) override;

    // The shared scratch colours emptied, for tests.
    static void ResetForTesting() { colors = {}; }

private:
    // The cats being edited, shared by every basket tool; null is no cat.
    static std::array<const Color*, 4> colors;

    void editCat(int32_t row, int32_t column);

    const Color* color;
};

}  // namespace match3
