#!/usr/bin/env python3
"""Golden values of the editor's painting tools, written from their rules alone.

Each family of tools has a section module in tests/tools/editor_tools/ (chips, covers, drills,
pieces, lines, levelled, tiles); a section's lines() gives the cells expected after every
scripted stroke of its tables, and this program prints the section named by its argument.

Run: python3 tests/tools/editor_tools_golden.py chips > tests/data/editor-tools/chips.txt
Run: python3 tests/tools/editor_tools_golden.py covers > tests/data/editor-tools/covers.txt
Run: python3 tests/tools/editor_tools_golden.py drills > tests/data/editor-tools/drills.txt
Run: python3 tests/tools/editor_tools_golden.py pieces > tests/data/editor-tools/pieces.txt
Run: python3 tests/tools/editor_tools_golden.py lines > tests/data/editor-tools/lines.txt
Run: python3 tests/tools/editor_tools_golden.py levelled > tests/data/editor-tools/levelled.txt
Run: python3 tests/tools/editor_tools_golden.py tiles > tests/data/editor-tools/tiles.txt"""
import importlib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: editor_tools_golden.py SECTION")
    section = importlib.import_module("editor_tools." + sys.argv[1])
    for line in section.lines():
        print(line)


if __name__ == "__main__":
    main()
