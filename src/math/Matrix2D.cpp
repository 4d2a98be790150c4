/*
 * Works on 2D affine transforms stored as the rows (a b tx) and (c d ty), applied to column
 * vectors. Products and inverses are computed into locals before the target is written, so the
 * target may be the matrix itself or an operand. The inverse functions divide by the determinant
 * and each handle a zero one before dividing.
 */
#include "math/Matrix2D.h"

#include <cmath>

#include "data/NumberText.h"

namespace kestrel {

const Matrix2D Matrix2D::Identity;

void Matrix2D::makeIdentity() {
    a = 1;
    b = 0;
    tx = 0;
    c = 0;
    d = 1;
    ty = 0;
}

void Matrix2D::copyFrom(const Matrix2D& other) {
    a = other.a;
    b = other.b;
    tx = other.tx;
    c = other.c;
    d = other.d;
    ty = other.ty;
}

namespace {

// result = l * r, computed fully before result is written.
void multiply(const Matrix2D& l, const Matrix2D& r, Matrix2D& result) {
    const double na = l.a * r.a + l.b * r.c;
    const double nb = l.a * r.b + l.b * r.d;
    const double ntx = l.a * r.tx + l.b * r.ty + l.tx;
    const double nc = l.c * r.a + l.d * r.c;
    const double nd = l.c * r.b + l.d * r.d;
    const double nty = l.c * r.tx + l.d * r.ty + l.ty;
    result.a = na;
    result.b = nb;
    result.tx = ntx;
    result.c = nc;
    result.d = nd;
    result.ty = nty;
}

}  // namespace

// The result applies other to a point first and this matrix second; prepend gives the opposite
// order.
void Matrix2D::append(const Matrix2D& other, Matrix2D& result) const {
    multiply(*this, other, result);
}

void Matrix2D::prepend(const Matrix2D& other, Matrix2D& result) const {
    multiply(other, *this, result);
}

void Matrix2D::transformPoint(double x, double y, Point2D& point) const {
    // x and y are copies, so passing the coordinates of point itself works.
    point.x = a * x + b * y + tx;
    point.y = c * x + d * y + ty;
}

// Leaves out the translation, as suits directions and offsets, which have no position.
void Matrix2D::transformVector(double x, double y, Point2D& point) const {
    point.x = a * x + b * y;
    point.y = c * x + d * y;
}

void Matrix2D::invert(Matrix2D& target) const {
    const double det = determinant();
    // A matrix that cannot be inverted yields the identity, whereas the invertTransform functions
    // leave their output untouched. A NaN determinant is not caught here and spreads into the
    // target.
    if (det == 0) {
        target.makeIdentity();
        return;
    }
    const double na = d / det;
    const double nb = -b / det;
    // The inverse translation is the negated original one passed through the inverted 2x2 part.
    // With a = 2, d = 4, tx = 6 and b = c = ty = 0 it is -(4 * 6) / 8 = -3.
    const double ntx = (b * ty - d * tx) / det;
    const double nc = -c / det;
    const double nd = a / det;
    const double nty = (c * tx - a * ty) / det;
    target.a = na;
    target.b = nb;
    target.tx = ntx;
    target.c = nc;
    target.d = nd;
    target.ty = nty;
}

void Matrix2D::invertTransformPoint(double x, double y, Point2D& pt) const {
    const double det = determinant();
    if (det == 0 || std::isnan(det))
        return;
    // The translation was added last going forward, so it has to come off first.
    const double px = x - tx;
    const double py = y - ty;
    pt.x = (d * px - b * py) / det;
    pt.y = (a * py - c * px) / det;
}

void Matrix2D::invertTransformVector(double x, double y, Point2D& pt) const {
    const double det = determinant();
    if (det == 0 || std::isnan(det))
        return;
    pt.x = (d * x - b * y) / det;
    pt.y = (a * y - c * x) / det;
}

void Matrix2D::rotate(double angle) {
    rotateBy(std::cos(angle), std::sin(angle));
}

// Scales whole rows, translation included, so the scaling acts after the existing transform: tx =
// 5 with sx = 2 becomes 10.
void Matrix2D::scale(double sx, double sy) {
    a *= sx;
    b *= sx;
    tx *= sx;
    c *= sy;
    d *= sy;
    ty *= sy;
}

bool Matrix2D::isElementwiseEqual(const Matrix2D& other) const {
    // Exact comparison without tolerance; a matrix holding a NaN is not equal even to itself.
    return a == other.a && b == other.b && tx == other.tx && c == other.c && d == other.d &&
           ty == other.ty;
}

std::string Matrix2D::toString() const {
    std::string out = "[";
    NumberText::append(out, a);
    out += ' ';
    NumberText::append(out, b);
    out += ' ';
    NumberText::append(out, tx);
    out += '\n';
    NumberText::append(out, c);
    out += ' ';
    NumberText::append(out, d);
    out += ' ';
    NumberText::append(out, ty);
    out += ']';
    return out;
}

}  // namespace kestrel
