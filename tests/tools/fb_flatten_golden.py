#!/usr/bin/env python3
"""Golden values for the flattening of Facebook analytics parameters, written from its
description: one depth-first walk over the keys of each object in their order; Booleans,
numbers and texts are written under the keys from the top down to them joined with "."
(list positions are "0", "1", ...), a top-level plain value under the empty key; null writes
nothing. Writing a key again replaces its value in its first place, as an object does.

Run: python3 tests/tools/fb_flatten_golden.py > tests/data/analytics/fb_flatten.txt"""

import json

CASES = [
    {"level": {"id": 12, "tags": ["a", "b"]}, "won": True},
    {"a": None, "b": {}, "c": [], "d": {"e": None, "f": [None, {}]}},
    5,
    "text",
    False,
    [[1, 2], [3], []],
    {"a.b": 1, "a": {"b": 2}, "c": 3},
    {"": {"x": 1}, "y": ""},
    {"n": -0.5, "big": 1e21, "i": 3, "list": [True, None, "z"]},
    {"ключ": {"é": [1.25]}},
]


def flatten(params):
    out = {}

    def walk(value, keys):
        if isinstance(value, bool) or isinstance(value, (int, float, str)):
            out[".".join(keys)] = value
        elif value is None:
            pass
        elif isinstance(value, dict):
            for key, child in value.items():
                walk(child, keys + [key])
        elif isinstance(value, list):
            for position, child in enumerate(value):
                walk(child, keys + [str(position)])
        else:
            raise TypeError(value)

    walk(params, [])
    return out


def text(value):
    return json.dumps(value, ensure_ascii=False, separators=(",", ":"))


print("# Written by tests/tools/fb_flatten_golden.py: parameters, a tab, their flattened form")
for case in CASES:
    print("%s\t%s" % (text(case), text(flatten(case))))
