#!/usr/bin/env python3
"""Golden public profiles for tests/match3/service/friends/, from zlib, base64 and json.

A record of the server's "fetch_public" answer carries "uid" and "data": the Base64 text of
the zlib-compressed UTF-8 JSON of that player's public data. The scripts get a table from each
requested uid to its record with "data" replaced by the decoded object (members whose value is
null left out, as a Lua table holds no nil), or to false when the server returned no record.
Prints, per case: the Base64 data, then the compact JSON (keys sorted) of the profiles table.
"""
import base64
import json
import zlib

KNOWN = "0123456789abcdef0123456789abcdef01234567"
UNKNOWN = "fedcba9876543210fedcba9876543210fedcba98"

CASES = [
    ("ann", {"nickname": "text:Ann", "avatar": "gemvale:7", "level": 12}),
    ("nested with null", {"nickname": "text:Bo", "stats": {"wins": 3, "streak": None},
                          "badges": ["gold", "день"], "note": None}),
]


def drop_nulls(value):
    if isinstance(value, dict):
        return {k: drop_nulls(v) for k, v in value.items() if v is not None}
    if isinstance(value, list):
        return [drop_nulls(v) for v in value]
    return value


for name, public in CASES:
    text = json.dumps(public, ensure_ascii=False, separators=(",", ":")).encode("utf-8")
    data = base64.b64encode(zlib.compress(text)).decode()
    table = {KNOWN: {"uid": KNOWN, "data": drop_nulls(public)}, UNKNOWN: False}
    print(f"{name}: {data}")
    print(f"{name} table: " + json.dumps(table, ensure_ascii=False, sort_keys=True,
                                         separators=(",", ":")))
