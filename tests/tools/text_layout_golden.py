#!/usr/bin/env python3
"""Golden measured extents and line breaks of the text engine, computed independently from
the font files: advances come from the hmtx table through the Unicode cmap (format 4; a code
point the font lacks takes glyph 0), line heights from hhea's ascender and descender, all
scaled by size / unitsPerEm, with kerning off (the format's default). The wrapping rule is
the engine's: a line may end before a code point that follows a space or a hyphen, or on
either side of an ideograph, never before a space; trailing spaces hang; a word longer than
the line is cut where it reaches the width. The available width is the field's less the
gutter of 2 units on each side. textWidth is the widest line without its trailing spaces,
textHeight the sum of the lines' heights (the tallest ascender plus the deepest descender);
the float operations follow the engine's order so the values compare exactly.

Run: python3 tests/tools/text_layout_golden.py > tests/platform/text/TextLayoutGolden.h"""

import struct

FONT_DIR = "/usr/share/fonts/truetype/dejavu/"


class Font:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        count = struct.unpack(">H", self.data[4:6])[0]
        self.tables = {}
        for i in range(count):
            tag, _, offset, length = struct.unpack(">4sIII", self.data[12 + 16 * i:28 + 16 * i])
            self.tables[tag.decode()] = (offset, length)
        head = self.tables["head"][0]
        self.upem = struct.unpack(">H", self.data[head + 18:head + 20])[0]
        hhea = self.tables["hhea"][0]
        self.ascender, self.descender = struct.unpack(">hh", self.data[hhea + 4:hhea + 8])
        metrics = struct.unpack(">H", self.data[hhea + 34:hhea + 36])[0]
        hmtx = self.tables["hmtx"][0]
        self.advances = [struct.unpack(">H", self.data[hmtx + 4 * i:hmtx + 4 * i + 2])[0]
                         for i in range(metrics)]
        self.cmap = self.read_cmap()

    def read_cmap(self):
        base = self.tables["cmap"][0]
        count = struct.unpack(">H", self.data[base + 2:base + 4])[0]
        for i in range(count):
            platform, encoding, offset = struct.unpack(
                ">HHI", self.data[base + 4 + 8 * i:base + 12 + 8 * i])
            if platform == 3 and encoding == 1:
                return self.read_format4(base + offset)
        raise SystemExit("no Unicode BMP cmap")

    def read_format4(self, at):
        d = self.data
        segs = struct.unpack(">H", d[at + 6:at + 8])[0] // 2
        ends = struct.unpack(">%dH" % segs, d[at + 14:at + 14 + 2 * segs])
        starts_at = at + 16 + 2 * segs
        starts = struct.unpack(">%dH" % segs, d[starts_at:starts_at + 2 * segs])
        deltas = struct.unpack(">%dh" % segs, d[starts_at + 2 * segs:starts_at + 4 * segs])
        ranges_at = starts_at + 4 * segs
        ranges = struct.unpack(">%dH" % segs, d[ranges_at:ranges_at + 2 * segs])
        table = {}
        for s in range(segs):
            for c in range(starts[s], ends[s] + 1):
                if c == 0xFFFF:
                    continue
                if ranges[s] == 0:
                    g = (c + deltas[s]) & 0xFFFF
                else:
                    p = ranges_at + 2 * s + ranges[s] + 2 * (c - starts[s])
                    g = struct.unpack(">H", d[p:p + 2])[0]
                    if g:
                        g = (g + deltas[s]) & 0xFFFF
                table[c] = g
        return table

    def advance(self, c):
        g = self.cmap.get(ord(c), 0)
        return self.advances[min(g, len(self.advances) - 1)]


def ideograph(c):
    c = ord(c)
    return any(lo <= c <= hi for lo, hi in (
        (0x2E80, 0x2FDF), (0x3000, 0x303F), (0x3040, 0x30FF), (0x3400, 0x4DBF),
        (0x4E00, 0x9FFF), (0xAC00, 0xD7AF), (0xF900, 0xFAFF), (0xFF00, 0xFFEF),
        (0x20000, 0x3FFFF)))


def space(c):
    return c in " \t\u3000"


def may_break_before(text, i):
    if i == 0 or i >= len(text) or space(text[i]):
        return False
    prev = text[i - 1]
    return space(prev) or prev in "-\u2010" or ideograph(prev) or ideograph(text[i])


def layout(font, text, size, width, wrap, spacing):
    """(textWidth, textHeight, lines) of one paragraph-per-line text in one format."""
    if not text:
        return 0.0, 0.0, []
    upem = float(font.upem)
    adv = [0.0 + (font.advance(c) / upem) * size + spacing for c in text]
    ascent = (font.ascender / upem) * size
    descent = (-font.descender / upem) * size
    avail = width - 2 * 2 - 0.0 - 0.0 - 0.0 - 0.0 - 0.0
    lines = []
    start = 0
    for para in text.split("\n"):
        end = start + len(para)
        line_start, last, x = start, None, 0.0
        for i in range(start, end):
            if i > line_start and may_break_before(text, i):
                last = i
            while wrap and not space(text[i]) and i > line_start and x + adv[i] > avail:
                cut = last if last is not None else i
                lines.append((line_start, cut))
                line_start, last = cut, None
                x = 0.0
                for k in range(line_start, i):
                    x = x + adv[k]
            x = x + adv[i]
        lines.append((line_start, end))
        start = end + 1
    text_width, y, text_height = 0.0, 2.0, 0.0
    for a, b in lines:
        while b > a and space(text[b - 1]):
            b -= 1
        w = 0.0
        for k in range(a, b):
            w = w + adv[k]
        text_width = max(text_width, w)
        y += ascent + descent
        text_height = y - 2
    return text_width, text_height, ["".join(text[a:b]) for a, b in lines]


CASES = [
    # text, size, bold, field width, word wrap, letter spacing
    ("Hello", 12, False, 100, True, 0),
    ("Hello world, this is a longer text", 12, False, 100, True, 0),
    ("Hello world, this is a longer text", 12, False, 100, False, 0),
    ("a-b-c-d-e-g-h-i-j-k-l-m", 12, False, 100, True, 0),
    ("Supercalagragilisticexpialidocious", 12, False, 60, True, 0),
    ("a Supercalagragilisticexpialidocious", 12, False, 60, True, 0),
    ("Bold words wrap here", 20, True, 120, True, 0),
    ("spaced out text", 12, False, 80, True, 2),
    ("two\nparagraphs\n", 12, False, 100, True, 0),
    ("trailing spaces      hang", 12, False, 90, True, 0),
    ("\u4e2d\u6587\u4e2d\u6587\u4e2d\u6587\u4e2d\u6587\u4e2d\u6587", 12, False, 40, True, 0),
    ("\u4e2d\u6587 mixed \u4e2d\u6587\u5b57", 12, False, 60, True, 0),
    ("x", 12, False, 0, True, 0),
    ("", 12, False, 100, True, 0),
]


def c_string(s):
    return '"' + "".join(c if 32 <= ord(c) < 127 and c not in '"\\' else
                         "".join("\\x%02X" % b for b in c.encode("utf-8")) + '""'
                         for c in s) + '"'


def main():
    fonts = {False: Font(FONT_DIR + "DejaVuSans.ttf"), True: Font(FONT_DIR + "DejaVuSans-Bold.ttf")}
    print("// Written by tests/tools/text_layout_golden.py; do not edit.")
    print("#pragma once")
    print()
    print("// clang-format off")
    print("namespace kestrel::platform::golden {")
    print()
    print("struct LayoutCase {")
    print("    const char* text;")
    print("    double size;")
    print("    bool bold;")
    print("    double width;")
    print("    bool wordWrap;")
    print("    double letterSpacing;")
    print("    double textWidth;")
    print("    double textHeight;")
    print("    const char* lines;  // joined by \"|\"")
    print("};")
    print()
    print("inline const LayoutCase LayoutCases[] = {")
    for text, size, bold, width, wrap, spacing in CASES:
        tw, th, lines = layout(fonts[bold], text, size, width, wrap, spacing)
        print("    {%s, %r, %s, %r, %s, %r, %r, %r, %s}," % (
            c_string(text), float(size), "true" if bold else "false", float(width),
            "true" if wrap else "false", float(spacing), tw, th, c_string("|".join(lines))))
    print("};")
    print()
    print("}  // namespace kestrel::platform::golden")
    print("// clang-format on")


main()
