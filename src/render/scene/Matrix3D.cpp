/*
 * Builds, combines, inverts and applies 4x4 matrices, with the small vector type they act on. Each
 * build method first resets the whole matrix and then sets the entries it needs, so nothing of the
 * old contents survives; separate steps are joined with multiply. Products, inverses and
 * transformed vectors are worked out in locals before the result is stored, which lets the output
 * be one of the inputs.
 */
#include "render/scene/Matrix3D.h"

#include <cmath>

#include "render/RenderDataBuffer.h"

namespace kestrel {

Vector3D& Vector3D::set_to(double nx, double ny, double nz) {
    x = nx;
    y = ny;
    z = nz;
    return *this;
}

Vector3D& Vector3D::copy_from(const Vector3D& other) {
    return set_to(other.x, other.y, other.z);
}

double Vector3D::distance_to(const Vector3D& other) const {
    const double dx = x - other.x, dy = y - other.y, dz = z - other.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

Matrix3D& Matrix3D::identity() {
    *this = Matrix3D();
    return *this;
}

Matrix3D& Matrix3D::zero() {
    m11 = m12 = m13 = m14 = 0;
    m21 = m22 = m23 = m24 = 0;
    m31 = m32 = m33 = m34 = 0;
    m41 = m42 = m43 = m44 = 0;
    return *this;
}

Matrix3D& Matrix3D::copy_from(const Matrix3D& other) {
    *this = other;
    return *this;
}

// The right operand acts on a point first. A translation by 5 times a scale by 2 takes x = 1 to 7,
// while the reverse order takes it to 12. The product is gathered in r because out may be an
// operand that later lines still read.
Matrix3D& Matrix3D::multiply(const Matrix3D& o, Matrix3D& out) const {
    Matrix3D r;
    r.m11 = m11 * o.m11 + m12 * o.m21 + m13 * o.m31 + m14 * o.m41;
    r.m12 = m11 * o.m12 + m12 * o.m22 + m13 * o.m32 + m14 * o.m42;
    r.m13 = m11 * o.m13 + m12 * o.m23 + m13 * o.m33 + m14 * o.m43;
    r.m14 = m11 * o.m14 + m12 * o.m24 + m13 * o.m34 + m14 * o.m44;
    r.m21 = m21 * o.m11 + m22 * o.m21 + m23 * o.m31 + m24 * o.m41;
    r.m22 = m21 * o.m12 + m22 * o.m22 + m23 * o.m32 + m24 * o.m42;
    r.m23 = m21 * o.m13 + m22 * o.m23 + m23 * o.m33 + m24 * o.m43;
    r.m24 = m21 * o.m14 + m22 * o.m24 + m23 * o.m34 + m24 * o.m44;
    r.m31 = m31 * o.m11 + m32 * o.m21 + m33 * o.m31 + m34 * o.m41;
    r.m32 = m31 * o.m12 + m32 * o.m22 + m33 * o.m32 + m34 * o.m42;
    r.m33 = m31 * o.m13 + m32 * o.m23 + m33 * o.m33 + m34 * o.m43;
    r.m34 = m31 * o.m14 + m32 * o.m24 + m33 * o.m34 + m34 * o.m44;
    r.m41 = m41 * o.m11 + m42 * o.m21 + m43 * o.m31 + m44 * o.m41;
    r.m42 = m41 * o.m12 + m42 * o.m22 + m43 * o.m32 + m44 * o.m42;
    r.m43 = m41 * o.m13 + m42 * o.m23 + m43 * o.m33 + m44 * o.m43;
    r.m44 = m41 * o.m14 + m42 * o.m24 + m43 * o.m34 + m44 * o.m44;
    out = r;
    return out;
}

// Maps each range linearly onto -1 to 1, with near at -1 and far at +1. For left 0 and right 800,
// m11 is 0.0025 and m14 is -1, so x = 0 gives -1 and x = 800 gives 1. The two ends of each range
// must differ, as their difference is a divisor.
Matrix3D& Matrix3D::build_ortho2d(double left, double right, double top, double bottom, double near,
                                  double far) {
    identity();
    m11 = 2 / (right - left);
    m14 = (right + left) / (left - right);
    m22 = 2 / (top - bottom);
    m24 = (top + bottom) / (bottom - top);
    m33 = 2 / (far - near);
    m34 = (far + near) / (near - far);
    return *this;
}

// Sets w to the point's z, so the divide in transform shrinks distant points. Depth runs from 0 to
// 1, unlike build_ortho2d: with znear 1 and zfar 101, m33 is 1.01 and m34 is -1.01, so z = 1 gives
// 0 and z = 101 gives 101 / 101 = 1. The angle fov is in radians and spans the y direction.
Matrix3D& Matrix3D::build_perspective(double aspect, double fov, double znear, double zfar) {
    // Starting from the identity would leave m44 at 1 and add 1 to every w.
    zero();
    const double f = 1 / std::tan(fov / 2);
    const double q = 1 / (zfar - znear);
    m11 = f / aspect;
    m22 = f;
    m33 = zfar * q;
    m34 = -zfar * znear * q;
    m43 = 1;
    return *this;
}

Matrix3D& Matrix3D::build_translation(double dx, double dy, double dz) {
    identity();
    m14 = dx;
    m24 = dy;
    m34 = dz;
    return *this;
}

Matrix3D& Matrix3D::build_scale(double x, double y, double z) {
    identity();
    m11 = x;
    m22 = y;
    m33 = z;
    return *this;
}

// Angles are in radians; a positive one turns +y towards +z.
Matrix3D& Matrix3D::build_rotation_x(double angle) {
    identity();
    const double c = std::cos(angle), s = std::sin(angle);
    m22 = c;
    m23 = -s;
    m32 = s;
    m33 = c;
    return *this;
}

// A positive angle turns +z towards +x, so the minus sign sits below the diagonal here, not above
// it as in the other two rotations.
Matrix3D& Matrix3D::build_rotation_y(double angle) {
    identity();
    const double c = std::cos(angle), s = std::sin(angle);
    m11 = c;
    m13 = s;
    m31 = -s;
    m33 = c;
    return *this;
}

// A positive angle turns +x towards +y.
Matrix3D& Matrix3D::build_rotation_z(double angle) {
    identity();
    const double c = std::cos(angle), s = std::sin(angle);
    m11 = c;
    m12 = -s;
    m21 = s;
    m22 = c;
    return *this;
}

// Divides the adjugate by the determinant. All cofactors are finished before out is written, so
// inverting a matrix into itself works.
bool Matrix3D::invert(Matrix3D& out) const {
    const double a[4][4] = {
        {m11, m12, m13, m14}, {m21, m22, m23, m24}, {m31, m32, m33, m34}, {m41, m42, m43, m44}};
    // cof[i][j]: the signed minor of element ij, without row i and column j.
    double cof[4][4];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double m[3][3];
            int mr = 0;
            // Packs the nine elements outside row i and column j into m; mr and mc advance only
            // for rows and columns that are kept.
            for (int r = 0; r < 4; ++r) {
                if (r == i)
                    continue;
                int mc = 0;
                for (int c = 0; c < 4; ++c) {
                    if (c == j)
                        continue;
                    m[mr][mc++] = a[r][c];
                }
                ++mr;
            }
            const double minor = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                                 m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                                 m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
            cof[i][j] = ((i + j) % 2 == 0) ? minor : -minor;
        }
    }
    // Expands along the first row, reusing the signed cofactors, so no further signs are needed.
    const double det =
        a[0][0] * cof[0][0] + a[0][1] * cof[0][1] + a[0][2] * cof[0][2] + a[0][3] * cof[0][3];
    // Only an exact zero is refused; a tiny determinant goes through and yields very large
    // elements.
    if (det == 0) {
        out.identity();
        return false;
    }
    const double inv = 1 / det;
    // The adjugate is the transposed cofactor matrix.
    double* o[16] = {&out.m11, &out.m12, &out.m13, &out.m14, &out.m21, &out.m22,
                     &out.m23, &out.m24, &out.m31, &out.m32, &out.m33, &out.m34,
                     &out.m41, &out.m42, &out.m43, &out.m44};
    // o lists the elements row by row, so i * 4 + j is row i, column j.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            *o[i * 4 + j] = cof[j][i] * inv;
    return true;
}

// Treats p as having a fourth coordinate of 1 and divides by the resulting w. For a fourth row of
// 0, 0, 0, 1 that divisor is 1; a w of 0 gives no finite point.
Vector3D& Matrix3D::transform(const Vector3D& p, Vector3D& out) const {
    const double x = m11 * p.x + m12 * p.y + m13 * p.z + m14;
    const double y = m21 * p.x + m22 * p.y + m23 * p.z + m24;
    const double z = m31 * p.x + m32 * p.y + m33 * p.z + m34;
    const double w = m41 * p.x + m42 * p.y + m43 * p.z + m44;
    const double inv = 1 / w;
    return out.set_to(x * inv, y * inv, z * inv);
}

Vector3D& Matrix3D::transform_vector(const Vector3D& v, Vector3D& out) const {
    const double x = m11 * v.x + m12 * v.y + m13 * v.z;
    const double y = m21 * v.x + m22 * v.y + m23 * v.z;
    const double z = m31 * v.x + m32 * v.y + m33 * v.z;
    // The divisor does not depend on v, so there is no perspective shrinking as in transform. It
    // is 1 for the matrices of all the build methods here.
    const double w = m41 + m42 + m43 + m44;
    return out.set_to(x / w, y / w, z / w);
}

// No divide by w takes place, so the result matches transform only where w is 1. Sums are formed
// in double and narrowed to float on storing.
void Matrix3D::write_transformed(RenderDataBuffer& buffer, int32_t vptr, double x, double y,
                                 double z) const {
    buffer.storeF32(vptr, static_cast<float>(m11 * x + m12 * y + m13 * z + m14));
    buffer.storeF32(vptr + 4, static_cast<float>(m21 * x + m22 * y + m23 * z + m24));
    buffer.storeF32(vptr + 8, static_cast<float>(m31 * x + m32 * y + m33 * z + m34));
}

// Compares without tolerance: rounding differences count as unequal, 0 equals -0, and a matrix
// holding a NaN is not even equal to itself.
bool Matrix3D::equal_elementwise(const Matrix3D& o) const {
    return m11 == o.m11 && m12 == o.m12 && m13 == o.m13 && m14 == o.m14 && m21 == o.m21 &&
           m22 == o.m22 && m23 == o.m23 && m24 == o.m24 && m31 == o.m31 && m32 == o.m32 &&
           m33 == o.m33 && m34 == o.m34 && m41 == o.m41 && m42 == o.m42 && m43 == o.m43 &&
           m44 == o.m44;
}

void Matrix3D::row(int r, double (&out)[4]) const {
    // Going through member addresses avoids assuming that the sixteen doubles can be indexed as
    // one array.
    const double* rows[4][4] = {{&m11, &m12, &m13, &m14},
                                {&m21, &m22, &m23, &m24},
                                {&m31, &m32, &m33, &m34},
                                {&m41, &m42, &m43, &m44}};
    for (int c = 0; c < 4; ++c)
        out[c] = *rows[r][c];
}

}  // namespace kestrel
