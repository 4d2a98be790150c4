#pragma once
// The marker of the generator at one side of a cell: the field's generator stamp (yellow for
// an edge-only generator, else blue for a liquid-only one), a bar of the generator's own colour
// weights just inside the cell, and the seeded stamp over both when it has a sequence or a
// valve. Placed on the middle of the side with local +x pointing out of the cell, at the scale
// that fits the game's 114-pixel cells into the canvas's 50.
//
// A plain display object that the canvas field places in its generators layer and keeps per
// cell side; each Make takes one from the class's free list, dispose puts it back.
//
// addGenerator and removeAll hand a new generator or the shown one to the field's structure
// primitives, which add or remove it, report it and reload this view.

#include <array>
#include <cstdint>

#include "display/tree/DisplayObject.h"
#include "match3/level/Color.h"

namespace match3 {

class CanvasField;
class Generator;
class Side;

class CanvasGenerator final : public kestrel::DisplayObject {
public:
    struct Placement {
        double x, y, rotation;
    };

    // The middle of the side: left at rotation pi, right 0, top -pi/2, bottom pi/2.
    static Placement Place(int32_t row, int32_t column, const Side& side);
    static kestrel::DisplayRef<CanvasGenerator> Make(CanvasField& field, int32_t row,
                                                     int32_t column, const Side& side);
    // The y edges of the weight bar in the view's frame, one band per colour of Color::ALL in
    // its order (a zero weight gives no height); false when the generator uses the defaults or
    // its weights sum to 0, so no bar is drawn.
    static bool WeightBar(const Generator& generator, std::array<double, Color::Count + 1>& edges);
    static size_t CachedCount();

    // The generator to show; null for none.
    void reload(Generator* shown) { generator = shown; }
    // A generator with the level's defaults at this cell side, added through the field's
    // structure primitives (which show it here); a canvas without them raises an error.
    void addGenerator();
    // The shown generator removed through the field's structure primitives, then none shown;
    // nothing without one.
    void removeAll();
    // Leaves the layer, forgets canvas and generator and goes back on the free list.
    void dispose() override;
    void doOwnRender(kestrel::Render2D& render) override;

    int32_t row = 0;
    int32_t column = 0;
    const Side* side = nullptr;
    CanvasField* canvas = nullptr;
    Generator* generator = nullptr;

private:
    CanvasGenerator() = default;
};

}  // namespace match3
