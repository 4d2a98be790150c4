#!/usr/bin/env python3
"""Golden values of the Lua module core.utils: short text hashes (the first 8 hexadecimal
digits of the SHA-1 of the text's UTF-8 bytes), the calendar fields of timestamps, and the
draws of its seeded generators (the CRC-32 of a seed text, the generator of random_golden.py
scrambled from its own state), written from their descriptions alone.

Run: python3 tests/tools/lua_utils_golden.py
Prints C++ initialisers that tests/lua/LuaUtilsTest.cpp checks in as constants."""

import datetime
import hashlib
import os
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from random_golden import JavaLCG, M32, s32  # noqa: E402


def scrambled(high, low):
    g = JavaLCG(high, low)
    g.g.seed4(*g.g.s)
    return g


def draws(g, n=8, bound=1000):
    return [g.next_int(bound) for _ in range(n)]


def main():
    for text in ["hello", "h\u00e9llo", "", "7"]:
        print('{"%s", "%s"},' % (text.encode("unicode_escape").decode(),
                                 hashlib.sha1(text.encode("utf-8")).hexdigest()[:8]))
    for t in [0, 86399.9, 951782400, -1, 1767225599]:
        d = datetime.datetime(1970, 1, 1) + datetime.timedelta(milliseconds=int(t * 1000))
        print("{%r, %d, %d, %d, %d, %d, %d}," % (t, d.year, d.month - 1, d.day, d.hour, d.minute, d.second))
    seed7 = zlib.crc32(b"7") & M32
    print("// CreateRNG('7') and CreateRNG(7):", seed7, draws(scrambled(0, s32(seed7))))
    print("// CreateRNG(1, 2):", draws(scrambled(1, 2)))
    print("// CreateRNG(0, 2), the seed 2 scrambled:", draws(scrambled(0, 2)))
    g = JavaLCG(0, 5)
    print("// seed(5):", draws(g))


if __name__ == "__main__":
    main()
