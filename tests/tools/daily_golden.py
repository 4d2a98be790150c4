#!/usr/bin/env python3
"""Golden daily attempt ids for tests/match3/service/daily/, from hashlib.

The attempt id of a daily record is the SHA-1, in 40 lower-case hexadecimal digits, of the
UTF-8 bytes of one text joining with no separators: the challenge id, the replay text, the
account uid, the score in decimal (a leading '-' when negative) and the build's 18-character
suffix. Prints each case as: name, attempt id; then a replay text whose record carries
the tag "LEVL" in place of "REPL" (the Base64 of the zlib stream of an archive written by
the independent writer of archive_golden.py).
"""
import base64
import hashlib
import os
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from archive_golden import INT, STRING_REF, Archive  # noqa: E402

SUFFIX = "fixture suffix 18!"
UID = "0123456789abcdef0123456789abcdef01234567"

CASES = [
    ("plain", "daily-1", "eJxjYGBgAAAABAAB", UID, 1234),
    ("negative score", "daily-1", "eJxjYGBgAAAABAAB", UID, -7),
    ("empty texts", "", "", UID, 0),
    ("utf-8 challenge", "день-2", "AAAA", UID, 2147483647),
]

assert len(SUFFIX) == 18
for name, challenge, replay, uid, score in CASES:
    text = challenge + replay + uid + str(score) + SUFFIX
    print(f"{name}: {hashlib.sha1(text.encode('utf-8')).hexdigest()}")
wrong_tag = Archive().build([("tag", STRING_REF, "LEVL"), ("seed", INT, 1)])
print("wrong tag replay: " + base64.b64encode(zlib.compress(wrong_tag)).decode())
