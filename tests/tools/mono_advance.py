#!/usr/bin/env python3
"""Prints the units per em and the distinct advance widths of the embedded mono faces, read
from their head, hhea and hmtx tables: the golden advance of the text engine's mono test.

    python3 tests/tools/mono_advance.py [FONT_DIR]
"""
import struct
import sys

folder = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/fonts/truetype/dejavu"
for name in ["DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf"]:
    data = open(f"{folder}/{name}", "rb").read()
    count = struct.unpack(">H", data[4:6])[0]
    tables = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        tables[tag] = offset
    upem = struct.unpack(">H", data[tables[b"head"] + 18:tables[b"head"] + 20])[0]
    metrics = struct.unpack(">H", data[tables[b"hhea"] + 34:tables[b"hhea"] + 36])[0]
    hmtx = tables[b"hmtx"]
    advances = sorted({struct.unpack(">H", data[hmtx + 4 * i:hmtx + 4 * i + 2])[0]
                       for i in range(metrics)})
    print(f"{name}: {upem} units per em, advances {advances}")
