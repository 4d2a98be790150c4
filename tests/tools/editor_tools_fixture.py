#!/usr/bin/env python3
"""Writes the small levels the painting tools' touch scripts run on.

Each section module in tests/tools/editor_tools/ gives fixtures(): {file name: bytes}; the
files of every section go into one folder, each name starting with its section's name.

Run: python3 tests/tools/editor_tools_fixture.py tests/data/editor-tools/levels/"""
import importlib
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: editor_tools_fixture.py FOLDER")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    sections = sorted(name[:-3] for name in os.listdir(os.path.join(HERE, "editor_tools"))
                      if name.endswith(".py") and name != "__init__.py")
    for name in sections:
        for file_name, data in sorted(importlib.import_module("editor_tools." + name).fixtures().items()):
            if not file_name.startswith(name + "-"):
                sys.exit("%s: fixture %s does not start with its section's name" % (name, file_name))
            with open(os.path.join(out, file_name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
