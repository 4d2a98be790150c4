#!/usr/bin/env python3
"""Golden "LUAS" blobs of the level script state, encoded from the format's description
alone: after the four bytes "LUAS", value records (a tag byte and its payload, numbers
little-endian, offsets absolute); a table lists its entries as [offset after the entry]
[offset of the value] [key record] [value record] and closes with a 32-bit 0; a table met
again is a reference record (tag 4) to its first record. Entries are listed booleans first
(false before true), then numbers ascending, then strings in byte order.

Run: python3 tests/tools/luas_golden.py > tests/match3/engine/script/LuaStateGolden.h"""

import struct


class Table:
    def __init__(self, entries):
        self.entries = entries


SELF = object()  # the table being written


def rank(key):
    if isinstance(key, bool):
        return (0, int(key), "")
    if isinstance(key, (int, float)):
        return (1, float(key), "")
    return (2, 0.0, key.encode("utf-8"))


class Writer:
    def __init__(self):
        self.out = bytearray(b"LUAS")
        self.tables = {}

    def value(self, v, owner=None):
        at = len(self.out)
        if v is SELF:
            self.out += b"\x04" + struct.pack("<i", self.tables[id(owner)])
        elif v is None:
            self.out += b"\x00"
        elif isinstance(v, bool):
            self.out += b"\x01" + bytes([1 if v else 0])
        elif isinstance(v, (int, float)):
            self.out += b"\x02" + struct.pack("<d", float(v))
        elif isinstance(v, str):
            data = v.encode("utf-8")
            self.out += b"\x03" + struct.pack("<H", len(data)) + data
        elif isinstance(v, Table):
            self.tables[id(v)] = at
            self.out += b"\x05"
            for key in sorted(v.entries, key=rank):
                entry = len(self.out)
                self.out += bytes(8)
                self.value(key)
                value_at = len(self.out)
                self.value(v.entries[key], v)
                self.out[entry:entry + 8] = struct.pack("<ii", len(self.out), value_at)
            self.out += bytes(4)
        return at


def blob(v):
    w = Writer()
    w.value(v)
    return w.out.hex()


def main():
    mixed = Table({1: 10, 2: "two", "flag": True, False: 0, 0.5: "half",
                   "nested": Table({"k": "v"}), "back": SELF})
    print("// Written by tests/tools/luas_golden.py; do not edit.")
    print("#pragma once")
    print("// clang-format off")
    print()
    print("namespace luas_golden {")
    print()
    print("// t = {}; t.self = t")
    print('constexpr const char* SelfTable = "%s";' % blob(Table({"self": SELF})))
    print("// t = {10, 'two', flag = true, [false] = 0, [0.5] = 'half', nested = {k = 'v'}};")
    print("// t.back = t")
    print('constexpr const char* MixedTable = "%s";' % blob(mixed))
    print()
    print("}  // namespace luas_golden")


if __name__ == "__main__":
    main()
