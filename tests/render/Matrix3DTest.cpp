/*
 * Checks a 4x4 matrix of doubles: projections, rotations, products, inverses and transformed
 * points against printed values, then singular input, NaN and writing to a buffer. The golden
 * arrays list elements row by row, and FromRows turns them into matrices for comparison. Results
 * that involve trigonometry go through ExpectNear, which allows for the last bits, while others
 * are compared exactly. Points are treated as columns, so in a product the right-hand matrix acts
 * on the point first.
 */
#include "render/scene/Matrix3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "render/RenderDataBuffer.h"

namespace kestrel {
namespace {

// Printed by tests/tools/matrix_golden.py.
// ortho2d(0, 800, 0, 600, -1, 1)
const double kOrtho[16] = {0.0025, 0.0, 0.0, -1.0, 0.0, -0.0033333333333333335,
                           0.0,    1.0, 0.0, 0.0,  1.0, -0.0,
                           0.0,    0.0, 0.0, 1.0};
// The y axis is flipped: y = 0 maps to 1, and y = 600 maps to 600 * (-1 / 300) + 1 = -1. For x,
// 800 * 0.0025 - 1 gives 1.
const double kOrthoOrigin[3] = {-1.0, 1.0, 0.0};
const double kOrthoCorner[3] = {1.0, -1.0, 0.0};
// perspective(4 / 3, pi / 3, 0.5, 100)
const double kPerspective[16] = {1.2990381056766582,
                                 0.0,
                                 0.0,
                                 0.0,
                                 0.0,
                                 1.7320508075688774,
                                 0.0,
                                 0.0,
                                 0.0,
                                 0.0,
                                 1.0050251256281406,
                                 -0.5025125628140703,
                                 0.0,
                                 0.0,
                                 1.0,
                                 0.0};
// rotation_z(0.5) x rotation_x(1.25)
const double kRotation[16] = {0.8775825618903728,
                              -0.15117359342530137,
                              0.45496746226165646,
                              0.0,
                              0.479425538604203,
                              0.27672140661216443,
                              -0.8328123534486356,
                              0.0,
                              0.0,
                              0.9489846193555862,
                              0.3153223623952687,
                              0.0,
                              0.0,
                              0.0,
                              0.0,
                              1.0};
// translation(1, 2, 3) x rotation x perspective, its inverse, a point through it
const double kGeneral[16] = {1.1400131887729386,
                             -0.26184034457538236,
                             1.4572537309162377,
                             -0.2286268654581188,
                             0.6227920434814155,
                             0.4792955357941951,
                             1.1630026598506176,
                             0.4184986700746912,
                             0.0,
                             1.6436895763252868,
                             3.316906896879667,
                             -0.1584534484398335,
                             0.0,
                             0.0,
                             1.0,
                             0.0};
// The bottom row of kGeneral copies z into w, which is why the third row here does nothing but
// take z back from w.
const double kGeneralInverse[16] = {0.675563371124704,
                                    0.3690619516926904,
                                    0.0,
                                    -1.4136872745100848,
                                    -0.08728011485846077,
                                    0.159765178598065,
                                    0.5478965254417623,
                                    -1.875939818662956,
                                    0.0,
                                    -0.0,
                                    0.0,
                                    1.0,
                                    -0.9053852499006964,
                                    1.6572965833627848,
                                    -0.6274915011665847,
                                    1.4732665866748809};
// The image of (3, -2, 7) after division by w. The bottom row of kGeneral makes w equal to z, 7,
// so x is about 13.9159 / 7 = 1.98798.
const double kGeneralPoint[3] = {1.987981358060732, 1.352757478269267, 2.824645096723895};

Matrix3D FromRows(const double (&v)[16]) {
    Matrix3D m;
    // This list fixes the layout of the golden arrays: the first digit of a name is the row and
    // the second the column, so v[3] becomes m14.
    double* e[16] = {&m.m11, &m.m12, &m.m13, &m.m14, &m.m21, &m.m22, &m.m23, &m.m24,
                     &m.m31, &m.m32, &m.m33, &m.m34, &m.m41, &m.m42, &m.m43, &m.m44};
    for (int i = 0; i < 16; ++i)
        *e[i] = v[i];
    return m;
}

// Trigonometry may differ in its last bits between C libraries; the rest is exact.
void ExpectNear(const Matrix3D& m, const double (&v)[16]) {
    const Matrix3D expected = FromRows(v);
    // Elements are compared one at a time so a failure names its row and column. EXPECT_DOUBLE_EQ
    // accepts a difference of up to 4 units in the last place.
    for (int r = 0; r < 4; ++r) {
        double a[4], b[4];
        m.row(r, a);
        expected.row(r, b);
        for (int c = 0; c < 4; ++c)
            EXPECT_DOUBLE_EQ(a[c], b[c]) << "row " << r << " column " << c;
    }
}

TEST(Matrix3D, ProjectionsMatchTheScript) {
    Matrix3D m;
    m.build_ortho2d(0, 800, 0, 600, -1, 1);
    // No trigonometry is involved in this projection, so exact equality can be asked for.
    EXPECT_TRUE(m.equal_elementwise(FromRows(kOrtho)));
    Vector3D out;
    m.transform(Vector3D{0, 0, 0}, out);
    EXPECT_EQ((std::vector<double>{out.x, out.y, out.z}),
              (std::vector<double>{kOrthoOrigin[0], kOrthoOrigin[1], kOrthoOrigin[2]}));
    m.transform(Vector3D{800, 600, 0}, out);
    EXPECT_EQ((std::vector<double>{out.x, out.y, out.z}),
              (std::vector<double>{kOrthoCorner[0], kOrthoCorner[1], kOrthoCorner[2]}));
    // Reuses the matrix that held the orthographic projection, so the build has to write all
    // elements; a leftover -1 in m14 would show up in the comparison.
    m.build_perspective(4.0 / 3, std::numbers::pi / 3, 0.5, 100);
    ExpectNear(m, kPerspective);
}

TEST(Matrix3D, ProductsAndInversesMatchTheScript) {
    Matrix3D rz, rx, t, p, r, general;
    rz.build_rotation_z(0.5);
    rx.build_rotation_x(1.25);
    // The receiver is the left operand and the second argument takes the result, so r = rz * rx
    // and a point is turned about x before z.
    rz.multiply(rx, r);
    ExpectNear(r, kRotation);
    t.build_translation(1, 2, 3);
    p.build_perspective(4.0 / 3, std::numbers::pi / 3, 0.5, 100);
    // Gives t * r, and the next call multiplies p on the right into the same matrix. A point thus
    // meets the projection first, then the rotation, then the translation.
    t.multiply(r, general);
    general.multiply(p, general);
    ExpectNear(general, kGeneral);
    Vector3D out;
    general.transform(Vector3D{3, -2, 7}, out);
    EXPECT_DOUBLE_EQ(out.x, kGeneralPoint[0]);
    EXPECT_DOUBLE_EQ(out.y, kGeneralPoint[1]);
    EXPECT_DOUBLE_EQ(out.z, kGeneralPoint[2]);
    Matrix3D inverse = general;
    // Source and destination are the same matrix, so invert must not read elements it has already
    // replaced.
    ASSERT_TRUE(inverse.invert(inverse));
    ExpectNear(inverse, kGeneralInverse);
    // Multiplying into an operand equals multiplying into a third matrix.
    Matrix3D third;
    t.multiply(r, third);
    Matrix3D self = t;
    self.multiply(r, self);
    EXPECT_TRUE(self.equal_elementwise(third));
}

TEST(Matrix3D, EdgeCases) {
    Matrix3D m, out;
    // A row of zeros makes the determinant 0, so there is no inverse.
    m.m31 = m.m32 = m.m33 = m.m34 = 0;
    // Filled with a scale beforehand, so the check below shows that a failed invert resets its
    // output to a default matrix and does not leave the old contents.
    out.build_scale(2, 2, 2);
    EXPECT_FALSE(m.invert(out));
    EXPECT_TRUE(out.equal_elementwise(Matrix3D()));

    // The third row is still zero from above, so the build has to restore it or the inversion
    // would fail again.
    m.build_translation(1, 2, 3);
    ASSERT_TRUE(m.invert(out));
    Matrix3D back;
    back.build_translation(-1, -2, -3);
    EXPECT_TRUE(out.equal_elementwise(back));

    Vector3D v;
    // A direction is not moved by the translation, so (1, 1, 1) stays as it is; a point would have
    // become (2, 3, 4).
    m.transform_vector(Vector3D{1, 1, 1}, v);
    EXPECT_EQ((std::vector<double>{v.x, v.y, v.z}), (std::vector<double>{1, 1, 1}));
    // The square root of 0 + 9 + 16 is 5.
    EXPECT_EQ((Vector3D{0, 3, 4}.distance_to(Vector3D{})), 5);

    EXPECT_TRUE(Matrix3D().equal_elementwise(Matrix3D()));
    Matrix3D a, b;
    // NaN is unequal to itself, so two matrices with NaN in the same place do not count as equal.
    a.m23 = b.m23 = std::nan("");
    EXPECT_FALSE(a.equal_elementwise(b));

    RenderDataBuffer buffer;
    // The offset counts bytes and need not be a multiple of 4: three 4-byte floats land at 6, 10
    // and 14. The translation (1, 2, 3) turns (0.5, 0.25, 0) into (1.5, 2.25, 3), values a float
    // holds exactly.
    m.write_transformed(buffer, 6, 0.5, 0.25, 0);
    EXPECT_EQ(buffer.loadF32(6), 1.5f);
    EXPECT_EQ(buffer.loadF32(10), 2.25f);
    EXPECT_EQ(buffer.loadF32(14), 3.0f);
}

}  // namespace
}  // namespace kestrel
