#pragma once
// One road tile, drawn by itself in the tile view's 114-pixel frame centred on the cell: the
// circle when fewer than two sides are joined, one arm per joined side turned toward it, all
// at 0.3 grey while the road is not built. Not pooled: the tile view makes one per reload.

#include <array>
#include <cstdint>

#include "display/tree/DisplayObject.h"

namespace kestrel {
class Matrix2D;
}

namespace match3 {

class CanvasField;
class TileRoad;

class TileRoadObject final : public kestrel::DisplayObject {
public:
    // The arms of a mask (left 1, top 2, right 4, bottom 8) in drawing order, as rotations of
    // the arm symbol (which points to the left edge; positive turns clockwise on screen).
    struct Arms {
        bool circle;
        int32_t count;
        std::array<double, 4> rotations;
    };
    static Arms ArmsOf(int32_t mask);

    const TileRoad& road;
    CanvasField& canvas;

    void doOwnRender(kestrel::Render2D& render) override;

protected:
    TileRoadObject(const TileRoad& shown, CanvasField& field) : road(shown), canvas(field) {}
    friend class kestrel::DisplayObject;

private:
    // The one matrix every road turns its arms with.
    static kestrel::Matrix2D& Scratch();
};

}  // namespace match3
