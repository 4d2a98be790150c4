#!/usr/bin/env python3
"""Golden values for the renderer's 4x4 matrix, written from its algorithm description:
sixteen doubles by row, points as columns multiplied from the right; orthographic and
perspective projections, rotations, the product, the inverse by cofactors and the point and
vector transforms. Python floats are IEEE doubles, and every formula is evaluated in the
order the description gives, so the C++ results must equal these exactly.

Run: python3 tests/tools/matrix_golden.py
Prints C++ initialisers that tests/render/Matrix3DTest.cpp checks in as constants."""

import math


def identity():
    return [[1.0 if i == j else 0.0 for j in range(4)] for i in range(4)]


def ortho(left, right, top, bottom, near, far):
    m = identity()
    m[0][0] = 2 / (right - left)
    m[0][3] = (right + left) / (left - right)
    m[1][1] = 2 / (top - bottom)
    m[1][3] = (top + bottom) / (bottom - top)
    m[2][2] = 2 / (far - near)
    m[2][3] = (far + near) / (near - far)
    return m


def perspective(aspect, fov, znear, zfar):
    m = [[0.0] * 4 for _ in range(4)]
    f = 1 / math.tan(fov / 2)
    q = 1 / (zfar - znear)
    m[0][0] = f / aspect
    m[1][1] = f
    m[2][2] = zfar * q
    m[2][3] = -zfar * znear * q
    m[3][2] = 1.0
    return m


def rotation_z(angle):
    m = identity()
    c, s = math.cos(angle), math.sin(angle)
    m[0][0], m[0][1], m[1][0], m[1][1] = c, -s, s, c
    return m


def rotation_x(angle):
    m = identity()
    c, s = math.cos(angle), math.sin(angle)
    m[1][1], m[1][2], m[2][1], m[2][2] = c, -s, s, c
    return m


def multiply(a, b):
    return [[a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j] + a[i][3] * b[3][j]
             for j in range(4)] for i in range(4)]


def minor3(m):
    return (m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
            - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
            + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]))


def invert(a):
    cof = [[0.0] * 4 for _ in range(4)]
    for i in range(4):
        for j in range(4):
            sub = [[a[r][c] for c in range(4) if c != j] for r in range(4) if r != i]
            v = minor3(sub)
            cof[i][j] = v if (i + j) % 2 == 0 else -v
    det = a[0][0] * cof[0][0] + a[0][1] * cof[0][1] + a[0][2] * cof[0][2] + a[0][3] * cof[0][3]
    if det == 0:
        return False, identity()
    inv = 1 / det
    return True, [[cof[j][i] * inv for j in range(4)] for i in range(4)]


def transform(m, p):
    x = m[0][0] * p[0] + m[0][1] * p[1] + m[0][2] * p[2] + m[0][3]
    y = m[1][0] * p[0] + m[1][1] * p[1] + m[1][2] * p[2] + m[1][3]
    z = m[2][0] * p[0] + m[2][1] * p[1] + m[2][2] * p[2] + m[2][3]
    w = m[3][0] * p[0] + m[3][1] * p[1] + m[3][2] * p[2] + m[3][3]
    inv = 1 / w
    return [x * inv, y * inv, z * inv]


def matrix_text(m):
    return "{" + ", ".join(repr(v) for row in m for v in row) + "}"


def vector_text(v):
    return "{" + ", ".join(repr(c) for c in v) + "}"


def main():
    o = ortho(0, 800, 0, 600, -1, 1)
    p = perspective(4 / 3, math.pi / 3, 0.5, 100)
    r = multiply(rotation_z(0.5), rotation_x(1.25))
    t = identity()
    t[0][3], t[1][3], t[2][3] = 1.0, 2.0, 3.0
    general = multiply(multiply(t, r), p)
    ok, inverse = invert(general)
    assert ok
    print("// ortho2d(0, 800, 0, 600, -1, 1)")
    print("const double kOrtho[16] = %s;" % matrix_text(o))
    print("const double kOrthoOrigin[3] = %s;" % vector_text(transform(o, [0, 0, 0])))
    print("const double kOrthoCorner[3] = %s;" % vector_text(transform(o, [800, 600, 0])))
    print("// perspective(4 / 3, pi / 3, 0.5, 100)")
    print("const double kPerspective[16] = %s;" % matrix_text(p))
    print("// rotation_z(0.5) x rotation_x(1.25)")
    print("const double kRotation[16] = %s;" % matrix_text(r))
    print("// translation(1, 2, 3) x rotation x perspective, its inverse, a point through it")
    print("const double kGeneral[16] = %s;" % matrix_text(general))
    print("const double kGeneralInverse[16] = %s;" % matrix_text(inverse))
    print("const double kGeneralPoint[3] = %s;" % vector_text(transform(general, [3, -2, 7])))


if __name__ == "__main__":
    main()
