#!/usr/bin/env python3
"""Golden device accounts for tests/match3/service/user/UserStateTest.cpp, from hashlib.

A new device account's private key is its 32 random bytes as 64 lower-case hexadecimal
digits; its uid is the SHA-1 of the key's text (its ASCII bytes) in 40 lower-case digits.
Prints each case as: name, key, uid.
"""
import hashlib

CASES = [
    ("bytes 0..31", bytes(range(32))),
    ("bytes 0xff", b"\xff" * 32),
    ("bytes 31*k+7", bytes((31 * k + 7) % 256 for k in range(32))),
]

for name, raw in CASES:
    key = raw.hex()
    print(f"{name}: {key} {hashlib.sha1(key.encode('ascii')).hexdigest()}")
