/*
 * Holds one affine mapping in two forms, matrix elements and scale, shear and rotation, and
 * converts between them only when a stale form is needed. Each decomposition setter first
 * refreshes all four values, because its write then makes them the sole source for the elements.
 * At least one validity bit is set at any time, so there is a current form to recompute from.
 */
#include "math/Transform2D.h"

#include <cmath>
#include <numbers>

#include "utils/FreeList.h"

namespace kestrel {

namespace {

// Never destroyed, so a transform disposed during static destruction still has a pool.

}  // namespace

Transform2D* Transform2D::Take() {
    Transform2D* t = FreeList<Transform2D>::Immortal().Take();
    t->makeIdentity();
    return t;
}

void Transform2D::dispose() {
    FreeList<Transform2D>::Immortal().Give(this);
}

void Transform2D::makeIdentity() {
    Matrix2D::makeIdentity();
    rotation_ = 0;
    scaleX_ = 1;
    scaleY_ = 1;
    shear_ = 0;
    valid_ = DecompositionValid | MatrixValid;
}

Transform2D& Transform2D::matrix() {
    updateMatrix();
    return *this;
}

// Takes the stored elements as they are: if m is a Transform2D whose matrix is stale, call
// matrix() on it first.
void Transform2D::copyFrom(const Matrix2D& m) {
    Matrix2D::copyFrom(m);
    invalidateDecomposition();
}

// Copying valid_ along with both forms lets a stale form stay stale here and be recomputed on
// first use.
void Transform2D::copyFromTransform(const Transform2D& other) {
    Matrix2D::copyFrom(other);
    rotation_ = other.rotation_;
    scaleX_ = other.scaleX_;
    scaleY_ = other.scaleY_;
    shear_ = other.shear_;
    valid_ = other.valid_;
}

double Transform2D::x() {
    updateMatrix();
    return tx;
}

double Transform2D::y() {
    updateMatrix();
    return ty;
}

void Transform2D::setX(double value) {
    updateMatrix();
    tx = value;
}

void Transform2D::setY(double value) {
    updateMatrix();
    ty = value;
}

double Transform2D::scaleX() {
    updateDecomposition();
    return scaleX_;
}

double Transform2D::scaleY() {
    updateDecomposition();
    return scaleY_;
}

double Transform2D::shear() {
    updateDecomposition();
    return shear_;
}

double Transform2D::rotation() {
    updateDecomposition();
    return rotation_;
}

void Transform2D::setScaleX(double value) {
    updateDecomposition();
    scaleX_ = value;
    invalidateMatrix();
}

void Transform2D::setScaleY(double value) {
    updateDecomposition();
    scaleY_ = value;
    invalidateMatrix();
}

void Transform2D::setShear(double value) {
    updateDecomposition();
    shear_ = value;
    invalidateMatrix();
}

void Transform2D::setRotation(double value) {
    constexpr double Pi = std::numbers::pi;
    constexpr double TwoPi = 2 * std::numbers::pi;
    updateDecomposition();
    if (value >= -Pi && value < Pi) {
        rotation_ = value;
    } else {
        // fmod keeps the sign of its first argument, hence the correction below. For -4 the sum is
        // -0.858, which becomes 5.425 after adding 2pi and is stored as 2.283.
        double m = std::fmod(value + Pi, TwoPi);
        if (m < 0)
            m += TwoPi;
        // Adding 2pi to a tiny negative remainder can round to 2pi itself, which would store pi,
        // just outside the half-open range.
        if (m >= TwoPi)
            m -= TwoPi;
        rotation_ = m - Pi;
    }
    invalidateMatrix();
}

void Transform2D::setUniformScale(double value) {
    setScaleY(value);
    setScaleX(value);
}

void Transform2D::interpolate(Transform2D& other, double p) {
    updateDecomposition();
    other.updateDecomposition();
    // p weights this transform: 1 keeps it, 0 gives other. Rotations 3 and -3 at 0.5 give 0, not
    // an angle near pi.
    const double q = 1 - p;
    scaleX_ = scaleX_ * p + other.scaleX_ * q;
    scaleY_ = scaleY_ * p + other.scaleY_ * q;
    shear_ = shear_ * p + other.shear_ * q;
    rotation_ = rotation_ * p + other.rotation_ * q;
    tx = tx * p + other.tx * q;
    ty = ty * p + other.ty * q;
    invalidateMatrix();
}

void Transform2D::updateMatrix() {
    if (valid_ & MatrixValid)
        return;
    const double cs = std::cos(rotation_);
    const double sn = std::sin(rotation_);
    // With rotation 0, scales 2 and 3 and shear 0.5 this gives a = 2, b = 1.5, c = 0, d = 3.
    a = scaleX_ * cs;
    b = scaleY_ * (shear_ * cs - sn);
    c = scaleX_ * sn;
    d = scaleY_ * (shear_ * sn + cs);
    valid_ = DecompositionValid | MatrixValid;
}

void Transform2D::updateDecomposition() {
    if (valid_ & DecompositionValid)
        return;
    // Orthogonalise the columns (a, c) and (b, d); a zero first column gives NaN values.
    double ua = a;
    double uc = c;
    double vb = b;
    double vd = d;
    const double sx = std::sqrt(ua * ua + uc * uc);
    ua /= sx;
    uc /= sx;
    // The part of the second column that lies along the first; removing it leaves the
    // perpendicular rest, whose length is scaleY. For the columns (2, 0) and (1.5, 3), s is 1.5
    // and the rest is (0, 3).
    double s = ua * vb + uc * vd;
    vb -= ua * s;
    vd -= uc * s;
    double sy = std::sqrt(vb * vb + vd * vd);
    vb /= sy;
    vd /= sy;
    // Shear is kept relative to scaleY, as updateMatrix() multiplies it back: 1.5 / 3 = 0.5.
    s /= sy;
    // A mirrored matrix puts its sign on scaleY, since sx is a square root and cannot be negative.
    // Shear flips too, so that the product scaleY * shear stays the same.
    if (ua * vd < uc * vb) {
        sy = -sy;
        s = -s;
    }
    scaleX_ = sx;
    scaleY_ = sy;
    shear_ = s;
    rotation_ = std::atan2(uc, ua);
    valid_ = DecompositionValid | MatrixValid;
}

}  // namespace kestrel
