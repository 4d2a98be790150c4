#pragma once
// A matrix that also keeps its decomposition into scale, shear and rotation,
//   a = scaleX * cos(r)            b = scaleY * (shear * cos(r) - sin(r))
//   c = scaleX * sin(r)            d = scaleY * (shear * sin(r) + cos(r)),
// and keeps the two forms in step lazily: writing a decomposition value marks the matrix
// stale, writing the matrix marks the decomposition stale, and reading a stale form
// recomputes it from the other. tx and ty are always current. Operations inherited from
// Matrix2D work on the stored elements: read matrix() first when the decomposition may have
// changed, and call invalidateDecomposition() after changing a, b, c or d through them.
// Transforms are pooled: Take() hands out one reset to the identity, dispose() returns it.

#include "math/Matrix2D.h"

namespace kestrel {

class Transform2D : public Matrix2D {
public:
    // Validity bits: the decomposition is current, the elements a, b, c, d are current.
    static constexpr int DecompositionValid = 1;
    static constexpr int MatrixValid = 2;

    Transform2D() = default;

    static Transform2D* Take();
    // Back to the pool, unchanged; only for transforms from Take(), not used afterwards.
    void dispose();

    // Identity matrix, rotation 0, scales 1, shear 0, both forms current.
    void makeIdentity();

    // Brings the elements up to date and returns the transform as its matrix.
    Transform2D& matrix();
    // Copies the six elements and marks the decomposition stale.
    void setMatrix(const Matrix2D& m) { copyFrom(m); }
    void copyFrom(const Matrix2D& m);
    // Copies the elements, the decomposition and the validity.
    void copyFromTransform(const Transform2D& other);

    double x();
    double y();
    void setX(double value);
    void setY(double value);
    void setPosition(double px, double py) {
        tx = px;
        ty = py;
    }

    double scaleX();
    double scaleY();
    double shear();
    double rotation();
    void setScaleX(double value);
    void setScaleY(double value);
    void setShear(double value);
    // Stored wrapped into [-pi, pi): (value + pi) mod 2pi - pi for values outside it.
    void setRotation(double value);
    // scaleY, then scaleX.
    void setUniformScale(double value);

    void invalidateMatrix() { valid_ = DecompositionValid; }
    void invalidateDecomposition() { valid_ = MatrixValid; }
    int validity() const { return valid_; }

    // Each of scaleX, scaleY, shear, rotation, tx and ty becomes this * p + other * (1 - p);
    // rotations blend as plain numbers. Marks the matrix stale.
    void interpolate(Transform2D& other, double p);

private:
    void updateMatrix();
    void updateDecomposition();

    double rotation_ = 0;
    double scaleX_ = 1;
    double scaleY_ = 1;
    double shear_ = 0;
    int valid_ = DecompositionValid | MatrixValid;
};

}  // namespace kestrel
