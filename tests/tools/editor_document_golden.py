#!/usr/bin/env python3
"""Writes the editor document's golden texts under tests/data/editor-document/ (run from
anywhere): default.match3, the source form of the editor's default level (nine by nine
normal cells of the colourless plain chip, one generator on top of each column of row 0,
the six exact colours, 35 moves, mode "tasks", no tasks), emitted as the level writer's
indented JSON by level_fixtures.py's emitter.

Run: python3 tests/tools/editor_document_golden.py tests/data/editor-document/"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import level_fixtures as lf  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "editor-document")
EXACT_COLOUR_IDS = [1, 2, 3, 4, 5, 6]  # purple, blue, green, orange, red, yellow


def default_level():
    cells = [lf.cell(r, c, type="normal", chip=lf.chip("normal", color=0))
             for r in range(9) for c in range(9)]
    generators = [[("row", 0), ("column", c), ("side", "top"), ("new_seq", True)] for c in range(9)]
    info = lf.Obj([
        ("colorset", lf.Obj([("colors", lf.Lst([[("id", i)] for i in EXACT_COLOUR_IDS]))])),
        ("limit", 35),
        ("prelevel_delay", 0),
        ("mode", "tasks"),
        ("hintgravitymode", "auto"),
    ])
    field = lf.Obj([
        ("cells", lf.cells_sorted(cells)),
        ("borders", lf.Lst([])),
        ("portals", lf.Lst([])),
        ("corners", lf.Lst([])),
        ("generators", lf.Lst(generators)),
        ("fossils", lf.Obj([])),
    ])
    return lf.emit([
        ("format", "G3VX"),
        ("version", 65536),
        ("info", info),
        ("tags", lf.Lst([])),
        ("field", field),
        # No main script (null), and no zones: the writer leaves an empty zone list out.
        ("script", lf.Obj([("main", None), ("chunks", lf.Lst([]))])),
    ])


def main():
    global OUT
    if len(sys.argv) > 1:
        OUT = sys.argv[1]
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "default.match3"), "w", newline="") as f:
        f.write(default_level())


if __name__ == "__main__":
    main()
