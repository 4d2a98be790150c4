#!/usr/bin/env python3
"""Golden values for JsonParser: number texts and strings with surrogate escapes.

Numbers: Python's float() reads a decimal text as the nearest double, as ECMAScript does
(a magnitude beyond the double range gives an infinity); the table holds the IEEE 754 bits.
Strings: json.loads gives the UTF-16 view (lone surrogates kept); turning that into UTF-8 as
ECMAScript's UTF-8 encoders do replaces each lone surrogate by U+FFFD.
Run: python3 tests/tools/json_golden.py
"""

import json
import struct

NUMBERS = [
    "0", "-0", "-0.0", "0e5", "-0e-5", "1e400", "-1e400", "1e-400", "-1e-400", "5e-324",
    "2.4703282292062328e-324", "1.7976931348623157e308", "1.7976931348623158e308",
    "1.7976931348623159e308", "0.1", "123456789012345678901234567890", "1E+2", "9007199254740993",
]

STRINGS = [
    r"\ud83d\ude00", r"\ud800", r"\udc00x", r"\ud800\ud800", r"\ud800\u0041", r"\uDBFF\uDFFF",
    r"a\udfffb", r"\ud800\n", r"\u00e9\u20ac",
]


def utf8(s):
    return "".join("\ufffd" if 0xD800 <= ord(c) <= 0xDFFF else c for c in s).encode("utf-8")


def cpp_bytes(b):
    return '"' + "".join("\\x%02X" % x for x in b) + '"'


print("// numbers: text, IEEE 754 bits")
for text in NUMBERS:
    bits = struct.unpack(">Q", struct.pack(">d", float(text)))[0]
    print('        {"%s", 0x%016XULL},' % (text, bits))
print("// strings: JSON text, UTF-8 bytes")
for text in STRINGS:
    value = json.loads('"' + text + '"')
    print('        {R"("%s")", %s},' % (text, cpp_bytes(utf8(value))))
