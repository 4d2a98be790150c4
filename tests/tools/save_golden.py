#!/usr/bin/env python3
"""Golden save bytes, save hashes and page record texts, written from the save format: the
player object as JSON with the keys of every object sorted by UTF-16 code units and no
whitespace (ECMAScript number and string text), as UTF-8, in one zlib stream (level 6,
window 15, memory level 8, the default strategy); the save hash is the SHA-1 of those bytes
in lower-case hexadecimal. A page record text is the Base64 of the same sorted JSON of
{"hash", "parent", "seq", "state" (Base64 of the save bytes), "ts", "uid"}.

Each "save" line: the case name, the input JSON (keys in the order the test builds them, or
"-" for no object), then on the next lines the expected text, the save bytes in hex and the
hash. Each "record" line: the case name, its fields, then the record text.

Run: python3 tests/tools/save_golden.py > tests/data/save/save-golden.txt"""

import base64
import hashlib
import json
import math
import zlib


def utf16_key(text):
    return text.encode("utf-16-be")


def number_text(x):
    """ECMAScript Number::toString: the shortest round-trip digits, then the exponent rules."""
    if x == 0:
        return "0"
    if x < 0:
        return "-" + number_text(-x)
    mantissa, _, exponent = ("%r" % float(x)).partition("e")
    whole, _, fraction = mantissa.partition(".")
    digits = (whole + fraction.rstrip("0")).lstrip("0") or "0"
    # The decimal point stands after n digits: x = 0.digits * 10^n.
    n = len(whole.lstrip("0")) + (int(exponent) if exponent else 0)
    if not whole.lstrip("0"):
        n = -(len(fraction) - len(fraction.lstrip("0"))) + (int(exponent) if exponent else 0)
    k = len(digits)
    if k <= n <= 21:
        return digits + "0" * (n - k)
    if 0 < n <= 21:
        return digits[:n] + "." + digits[n:]
    if -6 < n <= 0:
        return "0." + "0" * -n + digits
    e = n - 1
    sign = "+" if e >= 0 else "-"
    head = digits[0] + ("." + digits[1:] if k > 1 else "")
    return head + "e" + sign + str(abs(e))


def string_text(text):
    out = ['"']
    for ch in text:
        code = ord(ch)
        if ch == '"':
            out.append('\\"')
        elif ch == "\\":
            out.append("\\\\")
        elif ch == "\b":
            out.append("\\b")
        elif ch == "\f":
            out.append("\\f")
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\r":
            out.append("\\r")
        elif ch == "\t":
            out.append("\\t")
        elif code < 0x20:
            out.append("\\u%04x" % code)
        else:
            out.append(ch)
    out.append('"')
    return "".join(out)


def write(value):
    if value is None:
        return "null"
    if value is True:
        return "true"
    if value is False:
        return "false"
    if isinstance(value, (int, float)):
        if isinstance(value, float) and not math.isfinite(value):
            return "null"
        return number_text(value)
    if isinstance(value, str):
        return string_text(value)
    if isinstance(value, list):
        return "[" + ",".join(write(v) for v in value) + "]"
    keys = sorted(value, key=utf16_key)
    return "{" + ",".join(string_text(k) + ":" + write(value[k]) for k in keys) + "}"


def save_bytes(obj):
    if obj is None:
        return b""
    packer = zlib.compressobj(6, zlib.DEFLATED, 15, 8, zlib.Z_DEFAULT_STRATEGY)
    return packer.compress(write(obj).encode("utf-8")) + packer.flush()


def sha1(data):
    return hashlib.sha1(data).hexdigest()


SAVES = [
    ("nested", '{"b":1,"a":{"d":true,"c":null}}'),
    ("numeric-keys", '{"2":"two","10":"ten","1":"one"}'),
    ("empty-object", "{}"),
    ("no-object", None),
    ("texts-and-numbers",
     '{"name":"\\u00e9\\n\\u0001\\"\\\\/","list":[1,2.5,-3,[],{}],"big":1e21,"small":0.000001,'
     '"tiny":1e-7,"neg":-0.5,"flag":false}'),
    ("utf16-order", '{"\\uff61":1,"\\ud83d\\ude00":2,"z":3,"A":4}'),
    ("player", '{"level":12,"coins":1500,"boosters":{"hammer":2,"bomb":0},'
               '"progress":[{"stars":3,"score":12000},{"stars":1,"score":800}],"name":"Ann"}'),
]

# (name, hash, parent, seq, the save of SAVES it carries or None, ts, uid)
RECORDS = [
    ("full", "hash-1", "parent-0", 2, "player", 5000, "u1"),
    ("nulls", None, None, 0, None, 0, None),
    ("empty-save", "da39a3ee5e6b4b0d3255bfef95601890afd80709", "", 7, "no-object", 1200, "u2"),
]


def main():
    objects = {}
    for name, source in SAVES:
        obj = None if source is None else json.loads(source)
        objects[name] = obj
        data = save_bytes(obj)
        print("save %s %s" % (name, source if source is not None else "-"))
        print("  text %s" % (write(obj) if obj is not None else "-"))
        print("  bytes %s" % (data.hex() or "-"))
        print("  hash %s" % sha1(data))
    for name, hash_, parent, seq, save, ts, uid in RECORDS:
        state = save_bytes(objects[save]) if save else b""
        record = {"hash": hash_, "parent": parent, "seq": seq,
                  "state": base64.b64encode(state).decode("ascii"), "ts": ts, "uid": uid}
        print("record %s" % name)
        print("  fields %s" % write(record))
        print("  text %s" % base64.b64encode(write(record).encode("utf-8")).decode("ascii"))


if __name__ == "__main__":
    main()
