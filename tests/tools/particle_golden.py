#!/usr/bin/env python3
"""Golden values for the particle splines and one running particle system, written from the
algorithm descriptions alone. Python floats are IEEE doubles and every formula is evaluated in
the order the description gives; only cos and sin come from the C library, so the C++ results
agree to within a few units in the last place.

Uniform numbers: u(k) = ((7919 k + 13) mod 10007) / 10007 for k = 0, 1, 2, ..., repeating
after 4096 draws; each section starts the sequence afresh.

Splines: built from control points (seven numbers a node: x, then value, left and right
gradient of the min curve, then of the max curve, NaN for a missing gradient), the seed the
first draw times 100000 rounded toward zero. Queries give (input, random integer, value,
gradient); an input outside the nodes leaves the value's output at its prefill of -7.

System: the nine splines of SYSTEM_SPLINES are computed first (nine draws), then one instance
of SYSTEM is started and updated with the steps of STEPS; the records hold, per particle,
x, y, rotation, width, height, age, red, green, blue, alpha after the last step.

Run: python3 tests/tools/particle_golden.py > tests/display/particles/ParticleGolden.h"""

import math

NAN = float("nan")
K = 2038074743
STRIDE = 14


class Uniform:
    def __init__(self):
        self.k = 0

    def __call__(self):
        v = ((7919 * (self.k % 4096) + 13) % 10007) / 10007
        self.k += 1
        return v


def low16(z):
    return (z & 0xFFFF) / 65536


class Spline:
    def __init__(self, points, similarity, uniform):
        n = len(points) // 7
        p = list(points[:7 * n])
        x = [p[7 * i] for i in range(n)]
        for curve in (1, 4):
            v = [p[7 * i + curve] for i in range(n)]
            for i in range(n):
                inner = 0 < i < n - 1
                if math.isnan(p[7 * i + curve + 1]):
                    p[7 * i + curve + 1] = (v[i] - v[i - 1]) / (x[i] - x[i - 1]) if inner else 0.0
                if math.isnan(p[7 * i + curve + 2]):
                    p[7 * i + curve + 2] = (v[i + 1] - v[i]) / (x[i + 1] - x[i]) if inner else 0.0
        values = list(x)
        for s in range(n - 1):
            for curve in (1, 4):
                h = x[s + 1] - x[s]
                dv = p[7 * (s + 1) + curve] - p[7 * s + curve]
                m0 = h * p[7 * s + curve + 2]
                m1 = h * p[7 * (s + 1) + curve + 1]
                values += [p[7 * s + curve], m0 / h, (3 * dv - 2 * m0 - m1) / (h * h),
                           (m0 + m1 - 2 * dv) / (h * h * h)]
        self.n = n
        self.values = values
        self.similarity = similarity
        self.seed = int(uniform() * 100000)

    def segment(self, t):
        lo, hi = 0, self.n - 1
        while hi - lo > 1:
            mid = (lo + hi) // 2
            if self.values[mid] > t:
                hi = mid
            else:
                lo = mid
        return lo

    def weight(self, q, s, u):
        base = q * self.seed
        if self.similarity:
            return low16(base)
        a = low16(base + K * s)
        b = low16(base + K * (s + 1))
        f = u / (self.values[s + 1] - self.values[s])
        return b * f + a * (1 - f)

    def coefficients(self, s):
        at = self.n + 8 * s
        return self.values[at:at + 4], self.values[at + 4:at + 8]

    def value(self, t, q, old):
        if t < self.values[0] or t > self.values[self.n - 1]:
            return old
        s = self.segment(t)
        u = t - self.values[s]
        lo, hi = self.coefficients(s)
        lower = lo[0] + u * (lo[1] + u * (lo[2] + u * lo[3]))
        upper = hi[0] + u * (hi[1] + u * (hi[2] + u * hi[3]))
        w = self.weight(q, s, u)
        return lower * w + upper * (1 - w)

    def gradient(self, t, q):
        if t < self.values[0]:
            t = 0
        if t >= self.values[self.n - 1]:
            s, u = self.n - 2, 1.0
        else:
            s = self.segment(t)
            u = t - self.values[s]
        lo, hi = self.coefficients(s)
        dl = lo[1] + (2 * lo[2] + 3 * lo[3] * u) * u
        du = hi[1] + (2 * hi[2] + 3 * hi[3] * u) * u
        w = self.weight(q, s, u)
        return dl * w + du * (1 - w)


# Spline query cases: control points, similarity, then (input, random integer) samples.
SPLINE_CASES = [
    ("kBlend", [0, 0, NAN, NAN, 1, NAN, NAN,
                0.25, 2, NAN, NAN, -1, 0.5, NAN,
                1, 0.5, -2, NAN, 3, NAN, NAN], False,
     [(-0.5, 7), (0, 7), (0.1, 12353), (0.25, 500), (0.6, 78345353), (1, 42), (1.5, 42)]),
    ("kSimilar", [0, 1, NAN, NAN, 0, NAN, NAN,
                  2, 0, NAN, NAN, 4, NAN, NAN], True,
     [(0, 3), (1, 3), (2, 11), (-1, 11), (2.5, 3)]),
]

# The running system's definition (the C++ test builds the same one).
SYSTEM = dict(lifeTime=0.5, lifeTimeVariation=0.2, creationPeriod=0.3, creationTime=0.05,
              maxParticles=6, velocityBased=True, orientParticles=True, uniformCreation=False,
              freeze=False, needStartDeadCounter=False,
              rect=dict(angle=1.0, range=0.8, orientation=0.5, width=20.0, height=10.0),
              matrix=(2.0, 0.5, 100.0, -0.25, 1.5, 50.0))

SYSTEM_SPLINES = [
    ("xPos", [0, 0, NAN, NAN, 0.2, NAN, NAN, 1, 0.5, NAN, NAN, -0.3, NAN, NAN], False),
    ("yPos", [0, 10, NAN, 5, 20, NAN, NAN, 0.4, 30, NAN, NAN, 25, 1, -1,
              1, 0, NAN, NAN, 5, NAN, NAN], True),
    ("angle", [0, 0, NAN, NAN, 1, NAN, NAN, 1, 3, NAN, NAN, 2, NAN, NAN], False),
    ("xScale", [0, 4, NAN, NAN, 8, NAN, NAN, 1, 16, NAN, NAN, 12, NAN, NAN], True),
    ("yScale", [0, 2, NAN, NAN, 2, NAN, NAN, 1, 6, NAN, NAN, 10, NAN, NAN], False),
    ("red", [0, 1, NAN, NAN, 0.5, NAN, NAN, 0.5, 0.2, NAN, NAN, 0.9, NAN, NAN,
             1, 0, NAN, NAN, 0.1, NAN, NAN], False),
    ("green", [0, 0.3, NAN, NAN, 0.6, NAN, NAN, 1, 1, NAN, NAN, 0.8, NAN, NAN], True),
    ("blue", [0, 0, NAN, NAN, 0.25, NAN, NAN, 1, 0.75, NAN, NAN, 1, NAN, NAN], False),
    ("alpha", [0, 0, NAN, NAN, 0, NAN, NAN, 0.2, 1, NAN, NAN, 1, NAN, NAN,
               1, 0, NAN, NAN, 0, NAN, NAN], False),
]

STEPS = [0, 0.07, 0.07, 0.07, 0.07, 1.3, 0.07, 0.07, 0.07, 0.07]


class System:
    def __init__(self, splines, uniform):
        self.d = SYSTEM
        self.splines = splines
        self.u = uniform
        self.n = SYSTEM["maxParticles"]
        self.p = None
        self.keys = None
        self.dead = False
        self.alive = True

    def life_multiplier(self):
        life = self.d["lifeTime"] + self.d["lifeTimeVariation"] * (self.u() - 0.5) * 2
        if life < 0.01:
            life = 0.01
        return 1 / life

    def birth(self, i):
        e = self.d["rect"]
        at = i * STRIDE
        lx = (self.u() - 0.5) * e["width"]
        ly = (self.u() - 0.5) * e["height"]
        o = e["orientation"]
        c, s = math.cos(o), math.sin(o)
        x = c * lx + s * ly
        y = -s * lx + c * ly
        if self.d["velocityBased"]:
            self.p[at + 9] = (self.u() - 0.5) * e["range"] + e["angle"] + (-math.pi / 2 - o)
        a, b, tx, cc, dd, ty = self.d["matrix"]
        self.p[at] = a * x + b * y + tx
        self.p[at + 1] = cc * x + dd * y + ty

    def start(self):
        n = self.n
        t0 = self.d["creationTime"]
        self.keys = [int(self.u() * 12354) for _ in range(n)]
        self.p = [0.0] * (STRIDE * n)
        for i in range(n):
            delay = t0
            if not self.d["uniformCreation"]:
                delay += self.u() * self.d["creationPeriod"]
            m = self.life_multiplier()
            self.p[i * STRIDE + 5] = -delay * m
            self.p[i * STRIDE + 6] = m
            self.birth(i)
            if self.d["uniformCreation"] and n > 1:
                t0 += self.d["creationPeriod"] / n

    def query(self, name, out):
        spline = self.splines[name]
        for i in range(self.n):
            at = i * STRIDE
            self.p[at + out] = spline.value(self.p[at + 5], self.keys[i], self.p[at + out])

    def update(self, dt):
        if not self.alive:
            return
        if self.p is None:
            self.start()
        ended = 0
        for i in reversed(range(self.n)):
            at = i * STRIDE
            a = self.p[at + 5]
            st = dt * self.p[at + 6]
            if a < 0 and a >= -st:
                self.birth(i)
            age = a + st
            self.p[at + 5] = age
            if not age > 1:
                continue
            if self.dead:
                ended += 1
                continue
            if self.d["freeze"]:
                self.p[at + 5] = 1.0
                continue
            age -= 1
            while age > 1:
                age -= 1
            self.p[at + 5] = age
            self.p[at + 6] = self.life_multiplier()
            self.keys[i] = int(self.u() * 78345354)
            if a >= 0:
                self.birth(i)
        if ended >= self.n:
            self.alive = False
        self.query("angle", 2)
        self.query("xPos", 7)
        self.query("yPos", 8)
        for i in range(self.n):
            at = i * STRIDE
            direction = self.p[at + 7] + self.p[at + 9]
            speed = self.p[at + 8]
            self.p[at] += math.cos(direction) * speed * dt
            self.p[at + 1] += math.sin(direction) * speed * dt
        self.query("xScale", 3)
        self.query("yScale", 4)
        for i in range(self.n):
            at = i * STRIDE
            self.p[at + 2] = self.p[at + 7] + self.p[at + 9]
        for k, name in enumerate(("red", "green", "blue", "alpha")):
            self.query(name, 10 + k)


def number(v):
    if math.isnan(v):
        return "kNaN"
    return repr(float(v))


def main():
    print("// Written by tests/tools/particle_golden.py; do not edit.")
    print("// clang-format off")
    print("#pragma once")
    print()
    print("#include <array>")
    print("#include <cstdint>")
    print("#include <limits>")
    print()
    print("namespace particle_golden {")
    print()
    print("inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();")
    print()
    print("struct Sample {")
    print("    double input;")
    print("    int32_t random;")
    print("    double value;")
    print("    double gradient;")
    print("};")
    print()
    for name, points, similarity, samples in SPLINE_CASES:
        spline = Spline(points, similarity, Uniform())
        print("// Control points, then the spline Compute makes of them (similarity %s)."
              % ("on" if similarity else "off"))
        print("inline constexpr std::array<double, %d> %sPoints{%s};"
              % (len(points), name, ", ".join(number(v) for v in points)))
        print("inline constexpr bool %sSimilarity = %s;" % (name, "true" if similarity else "false"))
        print("inline constexpr int32_t %sSeed = %d;" % (name, spline.seed))
        print("inline constexpr std::array<double, %d> %sValues{%s};"
              % (len(spline.values), name, ", ".join(number(v) for v in spline.values)))
        print("inline constexpr std::array<Sample, %d> %sSamples{{" % (len(samples), name))
        for t, q in samples:
            print("    {%s, %d, %s, %s}," % (number(t), q, number(spline.value(t, q, -7.0)),
                                            number(spline.gradient(t, q))))
        print("}};")
        print()
    uniform = Uniform()
    splines = {name: Spline(points, similarity, uniform)
               for name, points, similarity in SYSTEM_SPLINES}
    system = System(splines, uniform)
    for dt in STEPS:
        system.update(dt)
    print("// The system after its steps: x, y, rotation, width, height, age, red, green, blue,")
    print("// alpha of every particle; then how many uniform numbers were drawn in all.")
    print("inline constexpr std::array<std::array<double, 10>, %d> kSystem{{" % system.n)
    for i in range(system.n):
        at = i * STRIDE
        fields = [system.p[at + k] for k in (0, 1, 2, 3, 4, 5, 10, 11, 12, 13)]
        print("    {%s}," % ", ".join(number(v) for v in fields))
    print("}};")
    print("inline constexpr int32_t kSystemDraws = %d;" % uniform.k)
    print()
    print("}  // namespace particle_golden")
    print("// clang-format on")


if __name__ == "__main__":
    main()
