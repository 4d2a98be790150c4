/*
 * Computes the two kinds of missile path, a cubic and a quadratic Bezier curve, and shortens them
 * from the front as the missile flies. A curve is solved first; afterwards updateEnd and advance
 * may alternate, each rewriting the stored points. No progress is kept, so the parameter given to
 * advance always refers to what is left of the curve. The random draws all happen while solving,
 * so following a target and advancing are deterministic.
 */
#include "match3/game/field/effect/missile/MissileBezier.h"

#include <cmath>
#include <numbers>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/level/FieldFrame.h"
#include "platform/Platform.h"

namespace match3 {

namespace {

double Uniform() {
    return kestrel::platform::Platform::random().uniform();
}

bool InFrame(const FieldFrame& frame, double cellSize, double x, double y) {
    // Flooring matters left of and above the board: with cells of 100, y = -10 gives row -1, where
    // a bare integer cast would give row 0 and count the point as on the board.
    const double row = std::floor(y / cellSize);
    const double column = std::floor(x / cellSize);
    // A point far off the board has no cell in the frame (and no integer to cast to).
    if (!(std::abs(row) < 1e9) || !(std::abs(column) < 1e9))
        return false;
    return frame.contains(static_cast<int32_t>(row), static_cast<int32_t>(column));
}

// A random point around the centre whose cell lies in the frame, else the last attempt.
void PlaceNear(const FieldFrame& frame, double cellSize, double radius, double minRadius,
               double maxRadius, double centreX, double centreY, double& x, double& y) {
    for (int32_t attempt = 0; attempt < MissileBezier::Attempts; ++attempt) {
        const double angle = Uniform() * 2 * std::numbers::pi;
        // The two factors scale the radius: with factors 0.5 and 1.5, radius 200 and a draw of
        // 0.25 the distance is (0.25 * 1 + 0.5) * 200 = 150.
        const double distance = (Uniform() * (maxRadius - minRadius) + minRadius) * radius;
        x = centreX + std::cos(angle) * distance;
        y = centreY + std::sin(angle) * distance;
        if (InFrame(frame, cellSize, x, y))
            return;
    }
}

}  // namespace

void MissileBezier::solveFor(GameField& field, double sx, double sy, double ex, double ey) {
    const GameConstants& c = field.constants;
    solveWith(field.requireEngine().field().activeFrame, c.CellSize, c.MissileBezierRadius,
              c.MissileBezierMinRadius, c.MissileBezierMaxRadius, sx, sy, ex, ey);
}

void MissileBezier::solveWith(const FieldFrame& frame, double cellSize, double radius,
                              double minRadius, double maxRadius, double sx, double sy, double ex,
                              double ey) {
    startX = sx;
    startY = sy;
    endX = ex;
    endY = ey;
    // The second control point first: near the end, then the first near the start.
    PlaceNear(frame, cellSize, radius, minRadius, maxRadius, ex, ey, cp2x, cp2y);
    PlaceNear(frame, cellSize, radius, minRadius, maxRadius, sx, sy, cp1x, cp1y);
}

void MissileBezier::updateEnd(double ex, double ey) {
    // The shift needs the old end, so it precedes the assignments. Keeping the offset between
    // control point and end keeps the direction of arrival.
    cp2x += ex - endX;
    cp2y += ey - endY;
    endX = ex;
    endY = ey;
}

void MissileBezier::pointAt(double t, double& x, double& y) const {
    const double u = 1 - t;
    const double a = u * u * u;
    const double b = 3 * t * u * u;
    const double c = 3 * t * t * u;
    const double d = t * t * t;
    x = a * startX + b * cp1x + c * cp2x + d * endX;
    y = a * startY + b * cp1y + c * cp2y + d * endY;
}

void MissileBezier::advance(double p) {
    const double u = 1 - p;
    double nx = 0;
    double ny = 0;
    pointAt(p, nx, ny);
    // The new points are all computed from the old ones before any is stored. On one axis, points
    // 0, 30, 60, 90 cut at 0.5 become 45, 60, 75, 90.
    const double n1x = u * u * cp1x + 2 * p * u * cp2x + p * p * endX;
    const double n1y = u * u * cp1y + 2 * p * u * cp2y + p * p * endY;
    const double n2x = u * cp2x + p * endX;
    const double n2y = u * cp2y + p * endY;
    startX = nx;
    startY = ny;
    cp1x = n1x;
    cp1y = n1y;
    cp2x = n2x;
    cp2y = n2y;
}

void MissileQuadBezier::solveFor(GameField&, double sx, double sy, double ex, double ey) {
    solve(sx, sy, ex, ey);
}

void MissileQuadBezier::solve(double sx, double sy, double ex, double ey) {
    startX = sx;
    startY = sy;
    endX = ex;
    endY = ey;
    double dx = ex - sx;
    double dy = ey - sy;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Dividing by a length near zero would give no usable direction, so this case draws one.
    if (length <= 1) {
        dx = Uniform() * 2 - 1;
        dy = Uniform() * 2 - 1;
    } else {
        dx /= length;
        dy /= length;
    }
    const double side = Uniform() < 0.5 ? -SideDistance : SideDistance;
    // From (0, 0) towards (300, 0) the direction is (1, 0), so with a positive side the control
    // point is (-114, -228).
    cpX = sx + side * dy - BackDistance * dx;
    cpY = sy - side * dx - BackDistance * dy;
}

void MissileQuadBezier::updateEnd(double ex, double ey) {
    endX = ex;
    endY = ey;
}

void MissileQuadBezier::pointAt(double t, double& x, double& y) const {
    const double u = 1 - t;
    x = u * u * startX + 2 * t * u * cpX + t * t * endX;
    y = u * u * startY + 2 * t * u * cpY + t * t * endY;
}

void MissileQuadBezier::advance(double p) {
    const double t = p < 0 ? 0 : (p > 1 ? 1 : p);
    double nx = 0;
    double ny = 0;
    pointAt(t, nx, ny);
    startX = nx;
    startY = ny;
    // Must follow pointAt, which still needs the old control point. With start 0, control -114 and
    // end 300, a cut at 0.5 gives start 18 and control 93.
    cpX += (endX - cpX) * t;
    cpY += (endY - cpY) * t;
}

}  // namespace match3
