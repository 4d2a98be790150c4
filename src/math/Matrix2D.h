#pragma once
// A 2x3 affine matrix. A point (x, y) maps to (a*x + b*y + tx, c*x + d*y + ty): the first row
// is (a, b, tx), the second (c, d, ty). A new matrix is the identity. Results go into
// caller-owned targets and points, so per-frame code allocates nothing.

#include <string>

#include "math/Point2D.h"

namespace kestrel {

class Matrix2D {
public:
    double a = 1;
    double b = 0;
    double tx = 0;
    double c = 0;
    double d = 1;
    double ty = 0;

    Matrix2D() = default;
    Matrix2D(double pa, double pb, double ptx, double pc, double pd, double pty)
        : a(pa), b(pb), tx(ptx), c(pc), d(pd), ty(pty) {}

    // One shared identity matrix; nobody changes it.
    static const Matrix2D Identity;
    static Matrix2D Scale(double x, double y) { return Matrix2D(x, 0, 0, 0, y, 0); }

    void makeIdentity();
    void copyFrom(const Matrix2D& other);

    // result = this * other: other maps first, then this. result may be either operand.
    void append(const Matrix2D& other, Matrix2D& result) const;
    // result = other * this: this maps first, then other. result may be either operand.
    void prepend(const Matrix2D& other, Matrix2D& result) const;

    void transformPoint(double x, double y, Point2D& point) const;
    void transformVector(double x, double y, Point2D& point) const;
    // The inverse into target (which may be this); the identity when the determinant is 0.
    void invert(Matrix2D& target) const;
    // Map by the inverse; pt stays unchanged when the determinant is 0 or not a number.
    void invertTransformPoint(double x, double y, Point2D& pt) const;
    void invertTransformVector(double x, double y, Point2D& pt) const;

    // Rotation, scaling and translation applied after the current mapping.
    void rotate(double angle);
    // The rotation by the angle whose cosine and sine are given: a caller turning by the same
    // angle again and again works them out once.
    void rotateBy(double cs, double sn) {
        const double na = cs * a - sn * c;
        const double nb = cs * b - sn * d;
        const double nc = sn * a + cs * c;
        const double nd = sn * b + cs * d;
        const double ntx = cs * tx - sn * ty;
        const double nty = sn * tx + cs * ty;
        a = na;
        b = nb;
        c = nc;
        d = nd;
        tx = ntx;
        ty = nty;
    }
    void scale(double sx, double sy);
    void translate(double x, double y) {
        tx += x;
        ty += y;
    }

    // a = d and b = c = 0.
    bool isUniformScaleAndTranslation() const { return a == d && b == 0 && c == 0; }
    bool isElementwiseEqual(const Matrix2D& other) const;
    // "[a b tx\nc d ty]" with each number in its shortest form.
    std::string toString() const;

    double determinant() const { return a * d - b * c; }
};

}  // namespace kestrel
