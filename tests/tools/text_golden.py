#!/usr/bin/env python3
"""Golden values for the UTF-16 text helpers, StringUtils and ObjectUtil.SortedKeys tests.

Python strings are sequences of code points; UTF-16 code units are taken from the
UTF-16-BE encoding, so code-unit order is the order of the encoded bytes.
Run: python3 tests/tools/text_golden.py
"""


def units(s):
    return len(s.encode("utf-16-be")) // 2


def cpp(s):
    """A C++ narrow string literal; non-ASCII characters as universal character names, which
    GCC and Clang encode as UTF-8."""
    text = ""
    for c in s:
        o = ord(c)
        if 0x20 <= o < 0x7F and c not in '\\"':
            text += c
        elif o < 0x10000:
            text += "\\u%04x" % o
        else:
            text += "\\U%08x" % o
    return '"' + text + '"'


LENGTH_INPUTS = ["", "abc", "\u00e9t\u00e9", "\u20ac", "\U0001F600", "a\U0001F600b\u4e2d"]
SORT_KEYS = ["b", "B", "a", "10", "9", "\uff01", "\U0001F600", "\u00e9", "", "ab"]
CAPITALIZE_INPUTS = ["hello", "\u00e9cole", "\u00dfe", "\u00ff", "\u0131x", "\u0149a", "\u03c2",
                     "\u03ac", "\u0451\u0436", "\u0436", "\u0503", "\u1e01", "\u0561",
                     "\uff41", "1abc", "\U0001F600x", "Hello",
                     # full mappings beyond a few scripts: Romanian, Vietnamese, polytonic
                     # Greek, Georgian (Mtavruli), a digraph (upper, not title case),
                     # expansions to several characters, Cherokee, a supplementary letter
                     "\u0219coal\u0103", "\u01b0\u1edbc", "\u1f00", "\u10d0", "\u01c6a",
                     "\ufb01x", "\u0390", "\u01f0", "\uab70", "\U00010428"]

print("// lengths in UTF-16 code units")
for s in LENGTH_INPUTS:
    print("    {%s, %d}," % (cpp(s), units(s)))

print("// SortedKeys order")
for s in sorted(SORT_KEYS, key=lambda k: k.encode("utf-16-be")):
    print("    %s," % cpp(s))

print("// CapitalizeFirst")
for s in CAPITALIZE_INPUTS:
    first = s[0]
    if ord(first) >= 0x10000:
        expected = s
    else:
        upper = first.upper()
        expected = upper + s[1:]
    print("    {%s, %s}," % (cpp(s), cpp(expected)))
