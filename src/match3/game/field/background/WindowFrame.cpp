/*
 * Computes the border quads around the clipped camera window by walking the four sides of the
 * loaded frame. walkSide() finds the outline's edge at each position and merges equal edges into
 * runs, drawPiece() turns a run into a straight quad or its corners, and addCorner() cuts and
 * records a corner once. build() does all corners before any straight piece, so straight pieces
 * are drawn later, and the limits given to the corners make the two meet without overlapping.
 */
#include "match3/game/field/background/WindowFrame.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "match3/level/FieldFrame.h"

namespace match3 {

namespace {

// Leaves a side of a corner piece uncut.
constexpr double kNoLimit = std::numeric_limits<double>::infinity();
// The furthest a corner reaches along its run, in world units; a smaller step of the outline
// shortens it.
constexpr double kMaxCorner = 15;

}  // namespace

// Left and top are walked toward larger coordinates, right and bottom toward smaller ones. On each
// side the inward direction has the same sign as the walk, so the single sign serves both for
// lengths along the run and for steps of the edge.
struct WindowFrame::Walk {
    SideKind side;
    int32_t startRow, startColumn;
    int32_t stepRow, stepColumn;
    int32_t count;
    int32_t inwardRow, inwardColumn;
    double sign;
    // The straight template P | Q; the start corner uses Q and the end corner P.
    int32_t p, q;
};

// The begin and end lie along the side in walking order; edge, previous and next are coordinates
// across it, for this run and its neighbours.
struct WindowFrame::Run {
    double begin, end, edge, previous, next;
};

const std::vector<WindowFrame::Quad>& WindowFrame::build(const IsCell& isCell,
                                                         const kestrel::AABB& clip,
                                                         const FieldFrame& frame, double cellSize,
                                                         const Pieces& pieces) {
    quads_.clear();
    corners_.clear();
    if (frame.isEmpty())
        return quads_;
    // These pointers refer to the caller's arguments and are meant for this call only.
    isCell_ = &isCell;
    clip_.copyFrom(clip);
    cellSize_ = cellSize;
    pieces_ = &pieces;
    // On the left, P is 2 and Q is 8: together they make mask 10, cells to the right of the edge,
    // while 8 alone is the top left outer corner and 2 alone the bottom left one.
    const Walk walks[] = {
        {SideKind::Left, frame.minRow, frame.minColumn, 1, 0, frame.rows(), 0, 1, 1, 2, 8},
        {SideKind::Bottom, frame.maxRow, frame.maxColumn, 0, -1, frame.columns(), -1, 0, -1, 2, 1},
        {SideKind::Right, frame.maxRow, frame.maxColumn, -1, 0, frame.rows(), 0, -1, -1, 4, 1},
        {SideKind::Top, frame.minRow, frame.minColumn, 0, 1, frame.columns(), 1, 0, 1, 4, 8},
    };
    for (const bool cornerPass : {true, false}) {
        for (const Walk& walk : walks)
            walkSide(walk, cornerPass);
    }
    return quads_;
}

void WindowFrame::walkSide(const Walk& walk, bool cornerPass) {
    const double cs = cellSize_;
    bool open = false;
    double runEdge = 0, runBegin = 0;
    // Comparisons with NaN are false, so a run with nothing before it gets no start corner.
    double previous = std::numeric_limits<double>::quiet_NaN();
    for (int32_t i = -1; i <= walk.count; ++i) {
        int32_t r = walk.startRow + i * walk.stepRow;
        int32_t c = walk.startColumn + i * walk.stepColumn;
        // The number of steps inward to the first cell, with 2 also standing for none found.
        int32_t depth = 2;
        if ((*isCell_)(r, c))
            depth = 0;
        else if ((*isCell_)(r + walk.inwardRow, c + walk.inwardColumn))
            depth = 1;
        r += depth * walk.inwardRow;
        c += depth * walk.inwardColumn;
        double e = 0, a = 0;
        switch (walk.side) {
            case SideKind::Left:
                // The cell's outer edge, but never outside the window. With a cell size of 100 and
                // the window starting at 150, column 1 has its edge at 50 and yields 150, so
                // outlines beyond the window merge into one run along it. The clamp needs a region
                // whose top is not below its bottom.
                e = std::max(clip_.left(), (c - 0.5) * cs);
                a = std::clamp((r - 0.5) * cs, clip_.top(), clip_.bottom());
                break;
            case SideKind::Right:
                e = std::min(clip_.right(), (c + 0.5) * cs);
                a = std::clamp((r + 0.5) * cs, clip_.top(), clip_.bottom());
                break;
            case SideKind::Top:
                e = std::max(clip_.top(), (r - 0.5) * cs);
                a = std::clamp((c - 0.5) * cs, clip_.left(), clip_.right());
                break;
            case SideKind::Bottom:
                e = std::min(clip_.bottom(), (r + 0.5) * cs);
                a = std::clamp((c + 0.5) * cs, clip_.left(), clip_.right());
                break;
        }
        // Exact comparison works because equal columns or rows go through the same arithmetic. The
        // start of this position is the end of the closed run.
        if (open && e != runEdge) {
            drawPiece(walk, Run{runBegin, a, runEdge, previous, e}, cornerPass);
            previous = runEdge;
            open = false;
        }
        if (!open) {
            // A position two steps deep opens no run, but its edge is remembered so the next run
            // can tell whether it stands out.
            if (depth <= 1) {
                open = true;
                runEdge = e;
                runBegin = a;
            } else {
                previous = e;
            }
        }
    }
}

void WindowFrame::drawPiece(const Walk& walk, const Run& run, bool cornerPass) {
    const double s = walk.sign;
    // Drops runs the clamping has shrunk to less than one unit.
    if ((run.end - run.begin) * s < 1)
        return;
    // A corner is due where the neighbouring edge lies further inward. On the left, an edge at 150
    // after one at 250 steps by 100, capped to 15; a step of 10 gives 10.
    const bool startCorner = (run.previous - run.edge) * s > 0;
    const bool endCorner = (run.next - run.edge) * s > 0;
    const double ls = startCorner ? std::min(kMaxCorner, (run.previous - run.edge) * s) : 0;
    const double le = endCorner ? std::min(kMaxCorner, (run.next - run.edge) * s) : 0;
    // The straight piece gives up the length its corners take, and the corners are cut at these
    // same two coordinates.
    const double b = run.begin + s * ls;
    const double e = run.end - s * le;
    const bool vertical = walk.side == SideKind::Left || walk.side == SideKind::Right;
    if (!cornerPass) {
        const int32_t mask = walk.p | walk.q;
        const Piece& piece = (*pieces_)[mask];
        if (!piece.present)
            return;
        Quad quad{mask, false, 0, 0, 0, 0, piece.u1, piece.v1, piece.u2, piece.v2};
        // Across the side the template keeps its own extent; along the side it is stretched over
        // the run.
        if (vertical) {
            quad.x1 = run.edge + piece.x1;
            quad.y1 = b;
            quad.x2 = run.edge + piece.x2;
            quad.y2 = e;
        } else {
            quad.x1 = b;
            quad.y1 = run.edge + piece.y1;
            quad.x2 = e;
            quad.y2 = run.edge + piece.y2;
        }
        quads_.push_back(quad);
        return;
    }
    const double edge = run.edge;
    if (startCorner) {
        const double px = vertical ? edge : run.begin;
        const double py = vertical ? run.begin : edge;
        switch (walk.side) {
            case SideKind::Left:
                addCorner(walk.q, px, py, -kNoLimit, edge + ls, -kNoLimit, b);
                break;
            case SideKind::Right:
                addCorner(walk.q, px, py, edge - ls, kNoLimit, b, kNoLimit);
                break;
            case SideKind::Top:
                addCorner(walk.q, px, py, -kNoLimit, b, -kNoLimit, edge + ls);
                break;
            case SideKind::Bottom:
                addCorner(walk.q, px, py, b, kNoLimit, edge - ls, kNoLimit);
                break;
        }
    }
    if (endCorner) {
        const double px = vertical ? edge : run.end;
        const double py = vertical ? run.end : edge;
        switch (walk.side) {
            case SideKind::Left:
                addCorner(walk.p, px, py, -kNoLimit, edge + le, e, kNoLimit);
                break;
            case SideKind::Right:
                addCorner(walk.p, px, py, edge - le, kNoLimit, -kNoLimit, e);
                break;
            case SideKind::Top:
                addCorner(walk.p, px, py, e, kNoLimit, -kNoLimit, edge + le);
                break;
            case SideKind::Bottom:
                addCorner(walk.p, px, py, -kNoLimit, e, edge - le, kNoLimit);
                break;
        }
    }
}

void WindowFrame::addCorner(int32_t mask, double px, double py, double xMin, double xMax,
                            double yMin, double yMax) {
    // Two sides can reach the same corner point, such as left and top at the upper left. The first
    // one walked wins, even if its piece is missing or cut away entirely, because the point is
    // recorded before those checks.
    for (const auto& drawn : corners_) {
        if (std::abs(drawn[0] - px) <= 1 && std::abs(drawn[1] - py) <= 1)
            return;
    }
    corners_.push_back({px, py});
    const Piece& piece = (*pieces_)[mask];
    if (!piece.present)
        return;
    const double qx1 = px + piece.x1, qx2 = px + piece.x2;
    const double qy1 = py + piece.y1, qy2 = py + piece.y2;
    const double x1 = std::max(qx1, xMin), x2 = std::min(qx2, xMax);
    const double y1 = std::max(qy1, yMin), y2 = std::min(qy2, yMax);
    // Also rejects a piece of zero width or height, so the divisions below never divide by zero.
    if (x1 >= x2 || y1 >= y2)
        return;
    // The texture rectangle is cut in the same proportions as the quad.
    const auto u = [&](double x) {
        // A piece from 80 to 120 with u from 0 to 0.4, cut at 115, ends at 35 / 40 * 0.4 = 0.35.
        return piece.u1 + (x - qx1) / (qx2 - qx1) * (piece.u2 - piece.u1);
    };
    const auto v = [&](double y) {
        return piece.v1 + (y - qy1) / (qy2 - qy1) * (piece.v2 - piece.v1);
    };
    quads_.push_back(Quad{mask, true, x1, y1, x2, y2, u(x1), v(y1), u(x2), v(y2)});
}

}  // namespace match3
