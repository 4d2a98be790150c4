#!/usr/bin/env python3
"""Golden values for the game's reproducible generators (SplitMix32 seeding, xoshiro128++,
the JavaLCG draw rules), written from their algorithm descriptions alone.

Run: python3 tests/tools/random_golden.py
Prints C++ initialisers that tests/random/JavaLCGTest.cpp checks in as constants."""

M32 = 0xFFFFFFFF


def s32(x):
    x &= M32
    return x - (1 << 32) if x & 0x80000000 else x


def rotl(x, k):
    return ((x << k) | (x >> (32 - k))) & M32


class SplitMix32:
    def __init__(self):
        self.a = 0

    def seed(self, s):
        self.a = s & M32

    def next(self):
        self.a = (self.a + 0x9E3779B9) & M32
        z = self.a
        z ^= z >> 15
        z = (z * 0x85EBCA6B) & M32
        z ^= z >> 13
        z = (z * 0xC2B2AE35) & M32
        z ^= z >> 16
        return z


MIXER = SplitMix32()


class Xoshiro128:
    def __init__(self):
        self.s = [0, 0, 0, 0]

    def seed1(self, seed):
        MIXER.seed(seed)
        self.s = [MIXER.next() for _ in range(4)]

    def seed2(self, low, high):
        MIXER.seed(low)
        a, b = MIXER.next(), MIXER.next()
        MIXER.seed(high)
        c, d = MIXER.next(), MIXER.next()
        self.s = [a, b, c, d]

    def seed4(self, *words):
        out = []
        for w in words:
            MIXER.seed(w)
            out.append(MIXER.next())
        self.s = out

    def next(self):
        s0, s1, s2, s3 = self.s
        result = (rotl((s0 + s3) & M32, 7) + s0) & M32
        t = (s1 << 9) & M32
        s2 ^= s0
        s3 ^= s1
        s1 ^= s2
        s0 ^= s3
        s2 ^= t
        s3 = rotl(s3, 11)
        self.s = [s0, s1, s2, s3]
        return result

    def jump_with(self, constants):
        acc = [0, 0, 0, 0]
        for word in constants:
            for bit in range(32):
                if word & (1 << bit):
                    acc = [acc[i] ^ self.s[i] for i in range(4)]
                self.next()
        self.s = acc

    def jump(self):
        self.jump_with([0x8764000B, 0xF542D2D3, 0x6FA035C3, 0x77F2DB5B])

    def long_jump(self):
        self.jump_with([0xB523952E, 0x0B6F099F, 0xCCF5A0EF, 0x1C580662])

    def signed_state(self):
        return [s32(w) for w in self.s]


class JavaLCG:
    def __init__(self, high=0, low=0):
        self.g = Xoshiro128()
        self.draws = 0
        if high == 0:
            self.g.seed1(low)
        elif low == 0:
            self.g.seed1(high)
        else:
            self.g.seed2(high, low)

    def word(self):
        self.draws += 1
        return self.g.next()

    def generate(self):
        return s32(self.word())

    def next_bits(self, bits):
        w = self.word()
        if bits == 32:
            return s32(w)
        return w >> (32 - bits)

    def next_int(self, n):
        if n <= 1:
            return 0
        if n & -n == n:
            return self.next_bits(n.bit_length() - 1)
        while True:
            bits = self.next_bits(31)
            value = bits % n
            if bits - value + (n - 1) < (1 << 31):
                return value


def arr(values):
    return "{" + ", ".join(str(v) for v in values) + "}"


def main():
    print("// first eight generate() outputs and the seeded state, per (high, low)")
    for high, low in [(0, 0), (0, 1), (1, 0), (1, 1), (123, 456), (-5, 77)]:
        r = JavaLCG(high, low)
        state = r.g.signed_state()
        outs = [r.generate() for _ in range(8)]
        print("{%d, %d, %s, %s}," % (high, low, arr(state), arr(outs)))

    print("// nextInt(n) from JavaLCG(123, 456): value and draws used, per call")
    for n in [6, 1073741825, 2, 1073741824, 1, 0, -7, 100]:
        r = JavaLCG(123, 456)
        calls = []
        for _ in range(10):
            before = r.draws
            v = r.next_int(n)
            calls.append("{%d, %d}" % (v, r.draws - before))
        print("{%d, {%s}}," % (n, ", ".join(calls)))

    print("// next(bits) from JavaLCG(7, 9), bits 1, 5, 16, 30, 31, 32")
    r = JavaLCG(7, 9)
    print(arr([r.next_bits(b) for b in [1, 5, 16, 30, 31, 32]]))

    r = JavaLCG(123, 456)
    r.g.jump()
    print("// JavaLCG(123, 456) after jump: state, then two outputs")
    print(arr(r.g.signed_state()), arr([r.generate(), r.generate()]))
    r = JavaLCG(123, 456)
    r.g.long_jump()
    print("// JavaLCG(123, 456) after longJump: state, then two outputs")
    print(arr(r.g.signed_state()), arr([r.generate(), r.generate()]))

    src = JavaLCG(123, 456)
    src.generate()
    dst = JavaLCG(0, 0)
    dst.g.seed4(*src.g.s)
    print("// JavaLCG(0, 0) scrambled from JavaLCG(123, 456) after one draw: state")
    print(arr(dst.g.signed_state()))

    fs = Xoshiro128()
    fs.seed2(5, 6)
    print("// Xoshiro128.FromSeed(5, 6) state")
    print(arr(fs.signed_state()))

    print("// MathExt.RandomFloat(JavaLCG(3, 4), -2, 6), three draws, as doubles")
    r = JavaLCG(3, 4)
    print(arr([repr(-2 + 8 * (r.next_int(1 << 30) / (1 << 30))) for _ in range(3)]))


if __name__ == "__main__":
    main()
