#!/usr/bin/env python3
"""Writes the level the editor store's headless demo saves (tests/data/editor-demo/saved.match3):
tests/data/levels/play-plain.match3 with the edits the demo keeps, made on the file's text as
the level writer lays it out: the move limit 25 (from "25 moves"), the hint gravity "never"
(undone and redone), one wave "Wave 1" with no cells, fossils or borders after the script
block, and the script's main name "" (the undo history's compressed form keeps no null name).

Usage: editor_demo_golden.py [output file]"""

import os
import sys

ROOT = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(ROOT, "..", "data", "levels", "play-plain.match3")
WAVE = """\t},
\t"waves":[
\t\t{
\t\t\t"name":"Wave 1",
\t\t\t"cells":[
\t\t\t],
\t\t\t"fossils":{
\t\t\t},
\t\t\t"borders":[
\t\t\t]
\t\t}
\t]
}"""


def replace_once(text, old, new):
    assert text.count(old) == 1, old
    return text.replace(old, new)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "..", "data", "editor-demo",
                                                             "saved.match3")
    with open(SOURCE, encoding="utf-8", newline="") as f:
        text = f.read()
    text = replace_once(text, '\t\t"limit":20,', '\t\t"limit":25,')
    text = replace_once(text, '"hintgravitymode":null,', '"hintgravitymode":"never",')
    text = replace_once(text, '"main":null,', '"main":"",')
    assert text.endswith("\t}\n}") or text.endswith("\t}\n}\n"), text[-20:]
    tail = "\n" if text.endswith("\n") else ""
    text = text[:len(text) - len("\t}\n}" + tail)] + WAVE + tail
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w", encoding="utf-8", newline="") as f:
        f.write(text)


if __name__ == "__main__":
    main()
