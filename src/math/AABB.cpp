/*
 * Grows, cuts and copies a box whose emptiness lives in a flag, not in its edges. The first
 * extendPoint on an empty box overwrites whatever edges were stored, and later points only move
 * them outward. A slice that removes the whole box sets the flag and leaves the old edges in
 * place.
 */
#include "math/AABB.h"

namespace kestrel {

void AABB::extendPoint(double x, double y) {
    if (empty_) {
        left_ = right_ = x;
        top_ = bottom_ = y;
        empty_ = false;
        return;
    }
    if (x < left_)
        left_ = x;
    if (x > right_)
        right_ = x;
    if (y < top_)
        top_ = y;
    if (y > bottom_)
        bottom_ = y;
}

// Only this one transformed point is covered, so bounding a rotated rectangle takes a call for
// each of its corners.
void AABB::extendTransformed(const Matrix2D& matrix, double x, double y) {
    extendPoint(matrix.a * x + matrix.b * y + matrix.tx, matrix.c * x + matrix.d * y + matrix.ty);
}

bool AABB::contains(double x, double y) const {
    return !empty_ && left_ <= x && x <= right_ && top_ <= y && y <= bottom_;
}

void AABB::sliceLeft(double v) {
    if (empty_)
        return;
    // Touching counts as gone: 0..10 cut at 10 becomes empty, while a cut at 4 leaves 4..10.
    if (right_ <= v) {
        empty_ = true;
    } else {
        left_ = v;
    }
}

void AABB::sliceRight(double v) {
    if (empty_)
        return;
    if (left_ >= v) {
        empty_ = true;
    } else {
        right_ = v;
    }
}

void AABB::sliceTop(double v) {
    if (empty_)
        return;
    if (bottom_ <= v) {
        empty_ = true;
    } else {
        top_ = v;
    }
}

void AABB::sliceBottom(double v) {
    if (empty_)
        return;
    if (top_ >= v) {
        empty_ = true;
    } else {
        bottom_ = v;
    }
}

// The edges are not reordered; with left > right the box contains no point.
void AABB::setFrom(double left, double top, double right, double bottom) {
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    empty_ = false;
}

void AABB::copyFrom(const AABB& other) {
    empty_ = other.empty_;
    left_ = other.left_;
    top_ = other.top_;
    right_ = other.right_;
    bottom_ = other.bottom_;
}

}  // namespace kestrel
