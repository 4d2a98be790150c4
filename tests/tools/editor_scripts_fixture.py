#!/usr/bin/env python3
"""Writes the script gathering fixtures under tests/data/editor-scripts/ (run from anywhere).

Each case is a folder holding a small project tree ("project/levels" for the level,
"project/data/levels-script" for the shared scripts), "main.txt" with the level's main script
name, and "expected.txt": what gathering gives, worked out here by a gatherer of our own that
follows the rules by recursion (the code under test uses an explicit stack). Lines:
    file <type> <name> <path>     an entry (type 1 local, 2 global, -1 missing)
    diag <code> <path>            a diagnostic
with paths relative to the case folder.

Run: python3 tests/tools/editor_scripts_fixture.py tests/data/editor-scripts/"""
import os
import sys
import posixpath
import shutil

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "editor-scripts")
LEVELS = "project/levels"
GLOBAL = "project/data/levels-script"
PRECOMPILED = b"\x1bLua\x53\x00compiled"

CASES = {
    "local-main": ("main", {LEVELS + "/main.lua": b"print(1)\n"}),
    "global-main": ("@shared", {GLOBAL + "/shared.lua": b"return {}\n"}),
    "lua-suffix-kept": ("sub/util.lua", {LEVELS + "/sub/util.lua": b"x = 1\n"}),
    "blank-then-uses": ("main", {
        LEVELS + "/main.lua": b"\n-- use local a\n-- use global b\nprint('main')\n",
        LEVELS + "/a.lua": b"--use local c\n",
        LEVELS + "/c.lua": b"",
        GLOBAL + "/b.lua": b"-- just a comment\n"}),
    "use-after-code": ("main", {
        LEVELS + "/main.lua": b"-- use local a\nlocal x = 1\n-- use local b\n",
        LEVELS + "/a.lua": b"", LEVELS + "/b.lua": b""}),
    "carriage-returns": ("main", {
        LEVELS + "/main.lua": b"-- use local a\r\n--uselocalb\r\n\r\ncode()\r\n",
        LEVELS + "/a.lua": b"", LEVELS + "/b.lua": b""}),
    "cycle": ("a", {
        LEVELS + "/a.lua": b"-- use local b\n", LEVELS + "/b.lua": b"-- use local a\n"}),
    "missing-main": ("main", {LEVELS + "/other.lua": b""}),
    "empty-main": ("", {LEVELS + "/main.lua": b""}),
    # A local use in a shared script names a file outside the level's folder.
    "nested-folders": ("main", {
        LEVELS + "/main.lua": b"-- use local sub/a\n-- use global lib/g\n",
        LEVELS + "/sub/a.lua": b"-- use local b\n",
        LEVELS + "/sub/b.lua": b"-- use global lib/g\n",
        GLOBAL + "/lib/g.lua": b"-- use local h\n",
        GLOBAL + "/lib/h.lua": b""}),
    "dotted-module": ("main", {
        LEVELS + "/main.lua": b"-- use local a.b\n", LEVELS + "/a.b.lua": b""}),
    "outside-folder": ("main", {
        LEVELS + "/main.lua": b"-- use local ../../secret\n-- use global ../x\n-- use local ok\n",
        "secret.lua": b"-- stolen\n", "project/data/x.lua": b"", LEVELS + "/ok.lua": b""}),
    "precompiled": ("main", {
        LEVELS + "/main.lua": b"-- use local pre\n-- use local after\n",
        LEVELS + "/pre.lua": PRECOMPILED + b"\n-- use local hidden\n",
        LEVELS + "/hidden.lua": b"", LEVELS + "/after.lua": b""}),
    "missing-used": ("main", {
        LEVELS + "/main.lua": b"-- use local gone\n-- use local here\n",
        LEVELS + "/here.lua": b""}),
    # Only "locala" is a use line (the white space is optional), of the module a.
    "not-use-lines": ("main", {
        LEVELS + "/main.lua": (b"-- USE local b\n-- use local b c\n-- use locala\n"
                               b"-- use  global  \n---use local b\n-- use local b;\n"),
        LEVELS + "/a.lua": b"", LEVELS + "/b.lua": b""}),
}


def strip(s):
    return s.strip(" \t\r\n\v\f")


def use_line(line):
    """(global, module) of a trimmed line, or None."""
    if not line.startswith("--"):
        return None
    rest = line[2:].lstrip(" \t\r\n\v\f")
    if not rest.startswith("use"):
        return None
    rest = rest[3:].lstrip(" \t\r\n\v\f")
    for word, is_global in (("local", False), ("global", True)):
        if rest.startswith(word):
            name = rest[len(word):].lstrip(" \t\r\n\v\f")
            ok = name and all(c.isascii() and (c.isalnum() or c in "/.") for c in name)
            return (is_global, name) if ok else None
    return None


def gather(root, main):
    level_dir = posixpath.join(root, LEVELS)
    global_dir = posixpath.join(root, GLOBAL)
    out, listed = [], set()

    def locate(folder, name, is_global):
        if not name.endswith(".lua"):
            name += ".lua"
        full = posixpath.normpath(posixpath.join(global_dir if is_global else folder, name))
        base = global_dir if is_global else level_dir
        rel = posixpath.relpath(full, base)
        if rel == ".." or rel.startswith("../"):
            out.append(("diag", "outside_folder", full))
            return None
        return full

    def process(full, is_global):
        if full in listed:
            return
        listed.add(full)
        try:
            with open(full, "rb") as f:
                content = f.read()
        except OSError:
            content = None
            out.append(("diag", "not_found", full))
        name = posixpath.relpath(full, global_dir if is_global else level_dir)
        kind = -1 if content is None else (2 if is_global else 1)
        out.append(("file", kind, name, full))
        if content is None:
            return
        if len(content) > 4 and content[0] == 27 and content[1:4] == b"Lua":
            out.append(("diag", "precompiled", full))
            return
        for line in (content.decode("utf-8", "replace") + "\n").split("\n"):
            line = strip(line)
            if not line:
                continue
            if not line.startswith("--"):
                break
            use = use_line(line)
            if use:
                nxt = locate(posixpath.dirname(full), use[1], use[0])
                if nxt:
                    process(nxt, use[0])

    if main:
        is_global = main.startswith("@")
        first = locate(level_dir, main[1:] if is_global else main, is_global)
        if first:
            process(first, is_global)
    return out


def main():
    global OUT
    if len(sys.argv) > 1:
        OUT = sys.argv[1]
    shutil.rmtree(OUT, ignore_errors=True)
    for case, (main_name, files) in sorted(CASES.items()):
        root = os.path.join(OUT, case)
        os.makedirs(os.path.join(root, LEVELS), exist_ok=True)
        os.makedirs(os.path.join(root, GLOBAL), exist_ok=True)
        for path, content in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "wb") as f:
                f.write(content)
        with open(os.path.join(root, "main.txt"), "w") as f:
            f.write(main_name)
        absroot = os.path.abspath(root)
        lines = []
        for entry in gather(absroot, main_name):
            rel = lambda p: posixpath.relpath(p, absroot)
            if entry[0] == "file":
                lines.append("file %d %s %s" % (entry[1], entry[2], rel(entry[3])))
            else:
                lines.append("diag %s %s" % (entry[1], rel(entry[2])))
        with open(os.path.join(root, "expected.txt"), "w") as f:
            f.write("".join(l + "\n" for l in lines))


if __name__ == "__main__":
    main()
