#!/usr/bin/env python3
"""The analytics fields of crash reports for tests/match3/debug/CrashHandlerTest.cpp, from
Python's hashlib: for each report text its short id (the first 64 UTF-16 code units) and the
SHA-1 of its UTF-8 bytes in lower-case hexadecimal.

Prints one case per line: the text, a tab, the short id, a tab, the digest.
"""
import hashlib

CASES = [
    "app:Uncaught error: boom",
    "field:" + "0123456789" * 9 + "abcd",  # 100 characters
    "direct report 6",
]


def short_id(text):
    units = text.encode("utf-16-le")
    return units[: 64 * 2].decode("utf-16-le", errors="surrogatepass")


for text in CASES:
    print(f"{text}\t{short_id(text)}\t{hashlib.sha1(text.encode('utf-8')).hexdigest()}")
