/*
 * Draws a road tile from its mask of joined sides. ArmsOf turns the mask into a list of rotations,
 * and doOwnRender draws the circle and then one arm symbol per rotation, skipping a symbol the
 * canvas lacks. Mask and built state are read on each draw, so a changed road shows without a new
 * object, but the road and the canvas must outlive it.
 */
#include "match3/editor/canvas/objects/TileRoadObject.h"

#include <cmath>
#include <numbers>

#include "display/render/Render2D.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/level/tile/TileRoad.h"
#include "math/Matrix2D.h"

namespace match3 {

kestrel::Matrix2D& TileRoadObject::Scratch() {
    static kestrel::Matrix2D matrix;
    return matrix;
}

// Mask 5 (left and right) gives rotations 0 and pi without a circle. Mask 2 (top) gives pi / 2
// with the circle, and mask 0 the circle alone. Entries of rotations from count on stay 0 and are
// not arms.
TileRoadObject::Arms TileRoadObject::ArmsOf(int32_t mask) {
    static constexpr double Pi = std::numbers::pi;
    struct Arm {
        int32_t bit;
        double rotation;
    };
    static constexpr std::array<Arm, 4> Order{{{TileRoad::MASK_LEFT_BIT, 0},
                                               {TileRoad::MASK_RIGHT_BIT, Pi},
                                               {TileRoad::MASK_BOTTOM_BIT, -Pi / 2},
                                               {TileRoad::MASK_TOP_BIT, Pi / 2}}};
    Arms arms{false, 0, {}};
    for (const Arm& arm : Order)
        if (mask & arm.bit)
            arms.rotations[static_cast<size_t>(arms.count++)] = arm.rotation;
    arms.circle = arms.count < 2;
    return arms;
}

void TileRoadObject::doOwnRender(kestrel::Render2D& render) {
    const CanvasResources& resources = canvas.resources;
    // Read once, so that the colour push and the pop at the end agree.
    const bool built = road.built();
    if (!built)
        render.pushColor(0.3, 0.3, 0.3, 1, 1);
    const Arms arms = ArmsOf(road.mask());
    kestrel::Matrix2D& matrix = Scratch();
    if (arms.circle && resources.roadCircle) {
        matrix.makeIdentity();
        render.pushMatrix(matrix);
        resources.roadCircle->render(render);
        render.popMatrix();
    }
    if (resources.roadPiece) {
        for (int32_t i = 0; i < arms.count; ++i) {
            // The matrix is shared and still holds the previous arm's turn, so it is reset before
            // rotating.
            matrix.makeIdentity();
            matrix.rotate(arms.rotations[static_cast<size_t>(i)]);
            render.pushMatrix(matrix);
            resources.roadPiece->render(render);
            render.popMatrix();
        }
    }
    if (!built)
        render.popColor();
}

}  // namespace match3
