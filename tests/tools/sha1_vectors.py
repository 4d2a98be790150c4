#!/usr/bin/env python3
"""Golden SHA-1 digests for the tests (tests/crypto/SHA1Test.cpp and the padlock guids of
tests/match3/level/padlock/PadlockTest.cpp), from Python's hashlib.

Text inputs are turned into bytes one byte per UTF-16 code unit (its low 8 bits), which is
how the SHA1 class reads text. Prints each case as: name, hex digest, Base64 without '='.
"""
import base64
import hashlib


def text_bytes(text):
    units = text.encode("utf-16-be")
    return bytes(units[i + 1] for i in range(0, len(units), 2))


CASES = [
    ("abc", text_bytes("abc")),
    ("empty", b""),
    ("448-bit", text_bytes("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
    ("million a", b"a" * 1000000),
    ("one byte 0", b"\x00"),
    ("one byte 233", b"\xe9"),
    ("55 bytes", b"x" * 55),
    ("56 bytes", b"x" * 56),
    ("64 bytes", b"x" * 64),
    # The fake secure random source of the padlock tests.
    ("bytes 0 to 31", bytes(range(32))),
    ("32 bytes 7", bytes([7] * 32)),
    # Sixteen blocks of bytes that differ throughout, for the message schedule.
    ("1000 varied bytes", bytes((i * 131 + i // 7) % 256 for i in range(1000))),
]

for name, data in CASES:
    digest = hashlib.sha1(data).digest()
    print(name, digest.hex(), base64.b64encode(digest).decode().rstrip("="))


# Messages of any number of bits, for SHA1::core_sha1. hashlib takes whole bytes only, so
# these come from a plain implementation of the standard's padding and compression, checked
# against hashlib on whole-byte messages first.
def sha1_bits(bits):
    """SHA-1 of a message given as a string of '0' and '1'."""
    length = len(bits)
    bits += "1"
    bits += "0" * ((448 - len(bits)) % 512)
    bits += format(length, "064b")
    h = [0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0]
    rotl = lambda v, n: ((v << n) | (v >> (32 - n))) & 0xFFFFFFFF
    for b in range(0, len(bits), 512):
        w = [int(bits[b + 32 * i:b + 32 * i + 32], 2) for i in range(16)]
        for t in range(16, 80):
            w.append(rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1))
        a, bb, c, d, e = h
        for t in range(80):
            if t < 20:
                f, k = (bb & c) | (~bb & d), 0x5A827999
            elif t < 40:
                f, k = bb ^ c ^ d, 0x6ED9EBA1
            elif t < 60:
                f, k = (bb & c) | (bb & d) | (c & d), 0x8F1BBCDC
            else:
                f, k = bb ^ c ^ d, 0xCA62C1D6
            a, bb, c, d, e = (rotl(a, 5) + f + e + k + w[t]) & 0xFFFFFFFF, a, rotl(bb, 30), c, d
        h = [(x + y) & 0xFFFFFFFF for x, y in zip(h, [a, bb, c, d, e])]
    return "".join(format(x, "08x") for x in h)


def byte_bits(data):
    return "".join(format(x, "08b") for x in data)


for data in [b"", b"abc", b"x" * 55, b"x" * 56, b"x" * 64]:
    assert sha1_bits(byte_bits(data)) == hashlib.sha1(data).hexdigest()

BIT_CASES = [
    ("first 12 bits of abc", byte_bits(b"abc")[:12]),
    ("first 31 bits of abcd", byte_bits(b"abcd")[:31]),
    ("first 447 bits of 56 x", byte_bits(b"x" * 56)[:447]),
]

for name, bits in BIT_CASES:
    print(name, sha1_bits(bits))
