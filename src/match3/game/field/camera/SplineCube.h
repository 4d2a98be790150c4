#pragma once
// A one-dimensional cubic spline through knots (t, value) with strictly increasing t, solved
// lazily by a tridiagonal sweep. The start is a natural end (second derivative 0); the far end
// takes the sweep's last value. Before the first knot the curve is flat at the first value,
// beyond the last knot the last piece continues; two knots give a straight line.

#include <cstddef>
#include <vector>

namespace match3 {

class SplineCube {
public:
    SplineCube() = default;
    SplineCube(const SplineCube&) = delete;
    SplineCube& operator=(const SplineCube&) = delete;
    ~SplineCube();

    // Appends a knot; a solved spline drops its solution first. The caller keeps t strictly
    // increasing.
    void add(double t, double x);
    // No knots, not solved.
    void clear();
    // Solves, unless already solved.
    void calculate();
    // The value at t; 0 without knots. The spline must have been calculated.
    double sample(double t) const;

    size_t knotCount() const { return knots_.size(); }
    bool solved() const { return solved_; }
    // The second derivative at knot k of the solved spline.
    double secondDerivative(size_t k) const;

private:
    struct Knot {
        double t;
        double x;
    };
    class SplineNode;

    void dropNodes();

    std::vector<Knot> knots_;
    std::vector<SplineNode*> nodes_;
    bool solved_ = false;
};

}  // namespace match3
