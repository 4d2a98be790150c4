#pragma once
// The frame of border pieces drawn around the camera's window while the field content is
// clipped: each side of the loaded frame is walked one position beyond both its ends, the board
// outline is followed inward by up to two positions, and every run of equal edge coordinate
// becomes a straight piece stretched along the side with cut corner pieces where the outline
// steps outward. The quads are computed into a list reused from call to call.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "math/AABB.h"

namespace match3 {

class FieldFrame;

class WindowFrame {
public:
    // A border template's rectangle around its anchor and its texture rectangle; absent when
    // the template is missing.
    struct Piece {
        bool present = false;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        double u1 = 0, v1 = 0, u2 = 0, v2 = 0;
    };
    using Pieces = std::array<Piece, 16>;
    // One quad to draw with the border template `mask`.
    struct Quad {
        int32_t mask = 0;
        bool corner = false;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        double u1 = 0, v1 = 0, u2 = 0, v2 = 0;
    };
    using IsCell = std::function<bool(int32_t row, int32_t column)>;

    // The corner pass (over the sides left, bottom, right, top), then the straight pass, for
    // the clip region and the loaded frame; nothing for an empty frame.
    const std::vector<Quad>& build(const IsCell& isCell, const kestrel::AABB& clip,
                                   const FieldFrame& frame, double cellSize, const Pieces& pieces);

private:
    enum class SideKind { Left, Bottom, Right, Top };
    struct Walk;
    struct Run;

    void walkSide(const Walk& walk, bool cornerPass);
    void drawPiece(const Walk& walk, const Run& run, bool cornerPass);
    void addCorner(int32_t mask, double px, double py, double xMin, double xMax, double yMin,
                   double yMax);

    const IsCell* isCell_ = nullptr;
    kestrel::AABB clip_;
    double cellSize_ = 0;
    const Pieces* pieces_ = nullptr;
    std::vector<Quad> quads_;
    // The corner points drawn in the current pass.
    std::vector<std::array<double, 2>> corners_;
};

}  // namespace match3
