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
]

for name, data in CASES:
    digest = hashlib.sha1(data).digest()
    print(name, digest.hex(), base64.b64encode(digest).decode().rstrip("="))
