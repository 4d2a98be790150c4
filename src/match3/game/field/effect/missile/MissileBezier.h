#pragma once
// The flight curves of a missile. A curve is solved once when the flight is about to start
// and then eaten from the front: every update the missile is shown at the curve's start and
// the curve is replaced by its remaining part, while its end is dragged along with a moving
// target. Cutting a curve by q1 and then by q2 leaves its part from q1 + q2 (1 - q1), so a
// missile reaches the parameter F of its speed profile by cutting with (F1 - F0) / (1 - F0).
//
// The normal missile flies the cubic MissileBezier (random control points near the start and
// near the end); the alternate missiles fly the quadratic MissileQuadBezier, whose control
// point lies behind and beside the start so that they first swing out sideways. Random draws
// come from the platform's random source, never from the engine.

#include <cstdint>

namespace match3 {

class FieldFrame;
class GameField;

class IMissileBezier {
public:
    virtual ~IMissileBezier() = default;
    // Builds the curve between the two points (field pixels).
    virtual void solveFor(GameField& field, double startX, double startY, double endX,
                          double endY) = 0;
    // Moves the curve's end to the target's new position.
    virtual void updateEnd(double endX, double endY) = 0;
    virtual double getStartX() const = 0;
    virtual double getStartY() const = 0;
    // Replaces the curve by its part from parameter p to 1, re-parameterised over [0, 1].
    virtual void advance(double p) = 0;
};

class MissileBezier final : public IMissileBezier {
public:
    static constexpr int32_t Attempts = 100;

    // The control points are placed by the field's board tunables (MissileBezierRadius, its
    // minimum and maximum factors, CellSize) on the engine's active frame.
    void solveFor(GameField& field, double startX, double startY, double endX,
                  double endY) override;
    // The same with the tunables given: each control point takes the first of up to 100
    // random points around its centre whose cell lies in the frame, else the last point.
    void solveWith(const FieldFrame& frame, double cellSize, double radius, double minRadius,
                   double maxRadius, double startX, double startY, double endX, double endY);
    // The second control point moves with the end.
    void updateEnd(double endX, double endY) override;
    double getStartX() const override { return startX; }
    double getStartY() const override { return startY; }
    // The de Casteljau split at p, keeping the second part; p is not clamped.
    void advance(double p) override;
    // The point at parameter t of the current curve.
    void pointAt(double t, double& x, double& y) const;

    double startX = 0, startY = 0;
    double cp1x = 0, cp1y = 0;
    double cp2x = 0, cp2y = 0;
    double endX = 0, endY = 0;
};

class MissileQuadBezier final : public IMissileBezier {
public:
    // Fixed pixel distances of the control point, not taken from the tunables.
    static constexpr double SideDistance = 228;
    static constexpr double BackDistance = 114;

    // The control point lies 114 pixels behind the start, against the direction to the end,
    // and 228 pixels to one side chosen at random. Start and end less than a pixel apart take
    // a random direction (components uniform in [-1, 1), not normalised).
    void solveFor(GameField& field, double startX, double startY, double endX,
                  double endY) override;
    void solve(double startX, double startY, double endX, double endY);
    // Only the end moves.
    void updateEnd(double endX, double endY) override;
    double getStartX() const override { return startX; }
    double getStartY() const override { return startY; }
    // p is clamped to [0, 1].
    void advance(double p) override;
    void pointAt(double t, double& x, double& y) const;

    double startX = 0, startY = 0;
    double cpX = 0, cpY = 0;
    double endX = 0, endY = 0;
};

}  // namespace match3
