#!/usr/bin/env python3
"""Golden values for the integer hashes (Jenkins' 32-bit hash and 96-bit mix), the 32-bit
product, bit counting, CRC-32 and the 64-bit Long type, written from their descriptions.
CRC-32 is computed from its table definition and cross-checked with zlib.crc32.

Run: python3 tests/tools/hash_golden.py
Prints C++ initialisers that tests/math/HashTest.cpp checks in as constants.

Run: python3 tests/tools/hash_golden.py blocker_seeds > tests/match3/game/field/cover/BlockerSeedsGolden.h
The header's rows: the picture seed of
each cell of the 12 x 12 block at the top left of a board (the cell's mix with the salt
622038990, its sign bit cleared) and the variant a level of 1 to 5 pictures shows there."""

import zlib

M32 = 0xFFFFFFFF
M64 = (1 << 64) - 1


def s32(x):
    x &= M32
    return x - (1 << 32) if x & 0x80000000 else x


def hash_jenkins32(a):
    a &= M32
    a = (a + 0x7ED55D16 + (a << 12)) & M32
    a = (a ^ 0xC761C23C ^ (a >> 19)) & M32
    a = (a + 0x165667B1 + (a << 5)) & M32
    a = ((a + 0xD3A2646C) ^ (a << 9)) & M32
    a = (a + 0xFD7046C5 + (a << 3)) & M32
    a = (a ^ 0xB55A4F09 ^ (a >> 16)) & M32
    return s32(a)


def mix(a, b, c):
    a, b, c = a & M32, b & M32, c & M32
    steps = [("a", ">>", 13), ("b", "<<", 8), ("c", ">>", 13), ("a", ">>", 12), ("b", "<<", 16),
             ("c", ">>", 5), ("a", ">>", 3), ("b", "<<", 10), ("c", ">>", 15)]
    w = {"a": a, "b": b, "c": c}
    order = {"a": ("b", "c"), "b": ("c", "a"), "c": ("a", "b")}
    for target, op, k in steps:
        first, last = order[target]
        w[target] = (w[target] - w[first] - w[last]) & M32
        shifted = (w[last] >> k) if op == ">>" else ((w[last] << k) & M32)
        w[target] ^= shifted
    return s32(w["c"])


def crc_table():
    table = []
    for n in range(256):
        c = n
        for _ in range(8):
            c = (0xEDB88320 ^ (c >> 1)) if c & 1 else (c >> 1)
        table.append(c)
    return table


def crc32(data):
    if not data:
        return 0
    t = crc_table()
    crc = M32
    for byte in data:
        crc = t[(crc ^ byte) & 0xFF] ^ (crc >> 8)
    return crc ^ M32


def bit_count(i):
    return bin(i & M32).count("1")


def main():
    print("// HashJenkins32: {input, hash}")
    for a in [0, 1, -1, 42, 123456789, -2147483648, 2147483647]:
        print("{%d, %d}," % (a, hash_jenkins32(a)))
    print("// Mix: {a, b, c, result}")
    for a, b, c in [(0, 0, 0), (1, 2, 3), (-4, 7, 0x9E3779B9), (5, -3, 12345), (2147483647, -2147483648, -1)]:
        print("{%d, %d, %d, %d}," % (s32(a), s32(b), s32(c), mix(a, b, c)))
    print("// IMul: {x, y, product}")
    for x, y in [(0xFFFFFFFF, 0xFFFFFFFF), (0x12345678, 0x9ABCDEF0), (65536, 65536), (3, 5)]:
        print("{0x%08Xu, 0x%08Xu, 0x%08Xu}," % (x, y, (x * y) & M32))
    print("// BitCount: {input, count}")
    for i in [0, 1, -1, 0x55555555, -2147483648, 123456789]:
        print("{%d, %d}," % (s32(i), bit_count(i)))
    print("// CRC32: {text, checksum}")
    for text in [b"123456789", b"a", b"The quick brown fox jumps over the lazy dog", bytes(range(256))]:
        c = crc32(text)
        assert c == zlib.crc32(text)
        label = '"%s"' % text.decode() if text.isascii() and text.decode().isprintable() else "bytes 0..255"
        print("// %s -> 0x%08X" % (label, c))
    print("// Long: (high, low) op (high, low) -> (upper, lower)")
    cases = [
        ("multiply", 0x12345678, 0x9ABCDEF0, 0x0FEDCBA9, 0x87654321),
        ("multiply", 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF),
        ("multiply", 0, 0xFFFFFFFF, 0, 0xFFFFFFFF),
        ("add", 0xFFFFFFFF, 0xFFFFFFFF, 0, 2),
        ("add", 0, 0xFFFFFFFF, 0, 1),
        ("xor", 0xF0F0F0F0, 0x12345678, 0xFFFF0000, 0xFFFFFFFF),
        ("and", 0xF0F0F0F0, 0x12345678, 0xFFFF0000, 0x0000FFFF),
    ]
    for op, ah, al, bh, bl in cases:
        a = (ah << 32) | al
        b = (bh << 32) | bl
        r = {"multiply": (a * b) & M64, "add": (a + b) & M64, "xor": a ^ b, "and": a & b}[op]
        print("{Op::%s, %d, %d, %d, %d, %d, %d}," % (
            op.capitalize(), s32(ah), s32(al), s32(bh), s32(bl), s32(r >> 32), s32(r)))


BLOCKER_SEED_SALT = 622038990


def blocker_seed(row, column):
    return mix(row, column, BLOCKER_SEED_SALT) & 0x7FFFFFFF


def blocker_seeds():
    print("#pragma once")
    print("// Written by tests/tools/hash_golden.py blocker_seeds; do not edit.")
    print("// {row, column, seed, variant of 1, 2, 3, 4 and 5 pictures}")
    print("")
    print("#include <cstdint>")
    print("")
    print("namespace match3::blocker_seeds {")
    print("")
    print("struct Cell {")
    print("    int32_t row, column, seed;")
    print("    int32_t variant[5];")
    print("};")
    print("")
    print("// clang-format off")
    print("inline constexpr Cell Block[] = {")
    for row in range(12):
        for column in range(12):
            seed = blocker_seed(row, column)
            variants = ", ".join(str(seed % n) for n in range(1, 6))
            print("    {%d, %d, %d, {%s}}," % (row, column, seed, variants))
    print("};")
    print("// clang-format on")
    print("")
    print("}  // namespace match3::blocker_seeds")


if __name__ == "__main__":
    import sys
    if sys.argv[1:] == ["blocker_seeds"]:
        blocker_seeds()
    else:
        main()
