#!/usr/bin/env python3
"""Writes the level the editor's window session saves (tests/data/touches/editor-window.touches
played into an SDL window on a copy of tests/data/levels/play-plain.match3, whose eight by
eight cells all hold the colourless plain chip): the file's text with the edits the session
keeps, laid out as the level writer lays them out.

  red_chip (ToolChip of the plain red chip, colour id 5) on cells (0, 0) to (0, 3);
  stone_1 (ToolCover of the stone at level 0, the cover taking the chip's place) on (3, 3);
  grass_1 (ToolTile of the golden tile at level 0, the tiles before the chip) on (5, 1) to
  (5, 3), undone and redone;
  red_chip on (7, 7), undone;
  the loaded level's null hint gravity read as "auto" and its null script name as "".

Run: python3 tests/tools/editor_window_golden.py > tests/data/levels/editor-window-expected.match3"""

import os
import sys

ROOT = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(ROOT, "..", "data", "levels", "play-plain.match3")
RED = 5
INDENT = "\t\t\t\t"


def replace_once(text, old, new):
    assert text.count(old) == 1, old
    return text.replace(old, new)


def cell_head(row, column):
    return '%s"row":%d,\n%s"column":%d,\n' % (INDENT, row, INDENT, column)


def plain_chip(color):
    return ('%s"chip":{\n%s\t"id":"normal",\n%s\t"color":%d\n%s}'
            % (INDENT, INDENT, INDENT, color, INDENT))


def level_zero(key, id):
    return ('%s"%s":[\n%s\t{\n%s\t\t"id":"%s",\n%s\t\t"level":0\n%s\t}\n%s]'
            % (INDENT, key, INDENT, INDENT, id, INDENT, INDENT, INDENT))


def main():
    with open(SOURCE, encoding="utf-8", newline="") as f:
        text = f.read()
    for column in range(4):
        text = replace_once(text, cell_head(0, column) + plain_chip(0),
                            cell_head(0, column) + plain_chip(RED))
    text = replace_once(text, cell_head(3, 3) + plain_chip(0),
                        cell_head(3, 3) + level_zero("covers", "stone"))
    for column in range(1, 4):
        text = replace_once(text, cell_head(5, column) + plain_chip(0),
                            cell_head(5, column) + level_zero("tiles", "golden") + ",\n" +
                            plain_chip(0))
    text = replace_once(text, '"hintgravitymode":null,', '"hintgravitymode":"auto",')
    text = replace_once(text, '"main":null,', '"main":"",')
    sys.stdout.buffer.write(text.encode("utf-8"))


if __name__ == "__main__":
    main()
