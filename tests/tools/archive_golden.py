#!/usr/bin/env python3
"""Independent writer of the tagged binary archive, used to produce golden bytes.

Written from the format description alone (big-endian; root record after the int32
dictionary offset; each record: int32 header offset, values in storage order, header
table of int16 count and 7-byte entries sorted by tag id, stable; lists as chains of
int32 links; dictionary sorted by UTF-16 code units, ended by int16 0).

Run: python3 tests/tools/archive_golden.py   -- prints one "name: hex" line per case.
"""
import struct

INT, NUMBER, STRING, BOOLEAN, LIST, OBJECT, DATA, STRING_REF = range(1, 9)


class Archive:
    def __init__(self):
        self.out = bytearray()
        self.ids = {}

    def id_of(self, text):
        if text not in self.ids:
            self.ids[text] = len(self.ids) + 1
        return self.ids[text]

    def record(self, members):
        """members: list of (tag, kind, value). Lists hold lists of member lists."""
        start = len(self.out)
        self.out += b"\0\0\0\0"
        entries = []
        for order, (tag, kind, value) in enumerate(members):
            tag_id = self.id_of(tag)
            entries.append((tag_id, order, kind, len(self.out) - start))
            if kind == INT:
                self.out += struct.pack(">i", value)
            elif kind == NUMBER:
                self.out += struct.pack(">d", value)
            elif kind == STRING:
                raw = value.encode("utf-8")
                self.out += struct.pack(">H", len(raw)) + raw
            elif kind == BOOLEAN:
                self.out += b"\1" if value else b"\0"
            elif kind == STRING_REF:
                self.out += struct.pack(">h", self.id_of(value))
            elif kind == DATA:
                self.out += struct.pack(">I", len(value)) + bytes(value)
            elif kind == OBJECT:
                self.record(value)
            elif kind == LIST:
                link = len(self.out)
                self.out += b"\0\0\0\0"
                for element in value:
                    self.record(element)
                    nxt = len(self.out)
                    self.out[link:link + 4] = struct.pack(">i", nxt - link)
                    self.out += b"\0\0\0\0"
                    link = nxt
        table = len(self.out)
        self.out[start:start + 4] = struct.pack(">i", table - start)
        entries.sort(key=lambda e: (e[0], e[1]))
        self.out += struct.pack(">h", len(entries))
        for tag_id, _, kind, offset in entries:
            self.out += struct.pack(">hBi", tag_id, kind, offset)

    def build(self, root):
        self.out = bytearray(b"\0\0\0\0")
        self.ids = {}
        self.record(root)
        self.out[0:4] = struct.pack(">i", len(self.out))
        for text in sorted(self.ids, key=lambda t: t.encode("utf-16-be")):
            raw = text.encode("utf-8")
            self.out += struct.pack(">hH", self.ids[text], len(raw)) + raw
        self.out += struct.pack(">h", 0)
        return bytes(self.out)


CASES = {
    "repl_seed": [("tag", STRING_REF, "REPL"), ("seed", INT, 5)],
    "list": [("l", LIST, [[("t", INT, 7)]])],
    "empty": [],
    # Every kind, a nested object, a list of two elements with a nested list, a tag stored
    # twice, a string-id value shared with a tag, and tags whose UTF-16 order differs from
    # their UTF-8 byte order (U+1F600 before U+E000 and U+FFFD).
    "mixed": [
        ("z", INT, -2),
        ("\ufffd", BOOLEAN, True),
        ("\U0001F600", STRING, "smile \U0001F600"),
        ("\ue000", NUMBER, 0.1),
        ("a", STRING_REF, "z"),
        ("z", INT, 3),
        ("bytes", DATA, [0, 255, 7]),
        ("obj", OBJECT, [("B", BOOLEAN, False), ("a", STRING, "")]),
        ("items", LIST, [
            [("t", INT, 1), ("inner", LIST, [])],
            [("inner", LIST, [[("t", INT, 2)], [("t", INT, 3)]])],
        ]),
    ],
}

if __name__ == "__main__":
    for name, root in CASES.items():
        print(f"{name}: {Archive().build(root).hex()}")
