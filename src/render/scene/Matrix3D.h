#pragma once
// The 4x4 matrix of shader constants: sixteen doubles by row, points as columns multiplied
// from the right (translations in m14, m24, m34). Every operation writes into a matrix the
// caller supplies, so projections are built without allocating.

#include <cstdint>

namespace kestrel {

class RenderDataBuffer;

struct Vector3D {
    double x = 0, y = 0, z = 0;

    Vector3D& set_to(double nx, double ny, double nz);
    Vector3D& copy_from(const Vector3D& other);
    double distance_to(const Vector3D& other) const;
};

class Matrix3D {
public:
    double m11 = 1, m12 = 0, m13 = 0, m14 = 0;
    double m21 = 0, m22 = 1, m23 = 0, m24 = 0;
    double m31 = 0, m32 = 0, m33 = 1, m34 = 0;
    double m41 = 0, m42 = 0, m43 = 0, m44 = 1;

    Matrix3D& identity();
    Matrix3D& zero();
    Matrix3D& copy_from(const Matrix3D& other);
    // out = this × other; `out` may be either operand.
    Matrix3D& multiply(const Matrix3D& other, Matrix3D& out) const;
    // Left and right first, then top and bottom: top maps to +1, bottom to −1 in y.
    Matrix3D& build_ortho2d(double left, double right, double top, double bottom, double near,
                            double far);
    Matrix3D& build_perspective(double aspect, double fov, double znear, double zfar);
    Matrix3D& build_translation(double dx, double dy, double dz);
    Matrix3D& build_scale(double x, double y, double z);
    Matrix3D& build_rotation_x(double angle);
    Matrix3D& build_rotation_y(double angle);
    Matrix3D& build_rotation_z(double angle);
    // False, with `out` the identity, when the determinant is exactly 0; `out` may be this.
    bool invert(Matrix3D& out) const;
    Vector3D& transform(const Vector3D& pt, Vector3D& out) const;
    // Without the translation column; divided by the sum of the fourth row.
    Vector3D& transform_vector(const Vector3D& vec, Vector3D& out) const;
    // The first three rows applied to (x, y, z, 1), as three floats at vptr, +4, +8.
    void write_transformed(RenderDataBuffer& buffer, int32_t vptr, double x, double y,
                           double z) const;
    bool equal_elementwise(const Matrix3D& other) const;

    // Row r (0 to 3) as four values in column order.
    void row(int r, double (&out)[4]) const;
};

}  // namespace kestrel
