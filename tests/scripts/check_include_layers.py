#!/usr/bin/env python3
"""Refuses every #include that reaches a library the including file's library does not link.

Reads the libraries from the gemvale_library(name DIRS ... DEPS ...) calls of the top
CMakeLists.txt: a source under src/ belongs to the library with the longest folder that holds
it, and may include the sources of its own library and of the libraries it links, directly or
through others. Every other #include "folder/File.h" of a file under src/ is named with its
line (but the few header-only ones HEADER_ONLY names); so is a source under src/ that no
library holds.

Inside the board's presenter the report handlers stand apart: a handler (a file
NameReports.h or NameReports.cpp in a folder below HANDLERS_ROOT) includes no other handler's
header, so that each family's handling reaches the others only through the field.

    tests/scripts/check_include_layers.py [TREE]   (TREE defaults to the current folder)
"""

import os
import re
import sys

CALL = re.compile(r"^\s*gemvale_library\s*\(([^)]*)\)", re.MULTILINE)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".inl")
# Headers a library may include without linking their library: the base error class is a
# header on the standard library alone, which the platform raises below the core.
HEADER_ONLY = {("gemvale_platform", "error/Error.h")}
# The folder of the presenter whose subfolders hold the report handlers.
HANDLERS_ROOT = "match3/game/field/"
HANDLER = re.compile(r"^(\w+Reports)\.(h|cpp)$")


def handler(path):
    """The handler's name (its header without the folder and suffix) when the path (relative to
    src/) is a report handler's file, else None."""
    if not path.startswith(HANDLERS_ROOT) or "/" not in path[len(HANDLERS_ROOT):]:
        return None
    match = HANDLER.match(os.path.basename(path))
    return os.path.splitext(path)[0] if match else None


def read_libraries(cmake_text):
    """{name: (folders, deps)} of every gemvale_library call, in the file's order."""
    libraries = {}
    for call in CALL.finditer(cmake_text):
        body = re.sub(r"#[^\n]*", "", call.group(1))
        words = body.split()
        if not words:
            raise ValueError("a gemvale_library call without a name")
        name, section = words[0], None
        folders, deps = [], []
        for word in words[1:]:
            if word in ("DIRS", "DEPS"):
                section = word
            elif section == "DIRS":
                folders.append(word.rstrip("/") if word.endswith("/.") else word.strip("/"))
            elif section == "DEPS":
                deps.append(word)
            else:
                raise ValueError(f"gemvale_library({name}): '{word}' before DIRS")
        if name in libraries:
            raise ValueError(f"gemvale_library({name}) is defined twice")
        libraries[name] = (folders, deps)
    return libraries


def reachable(libraries):
    """{name: the set of libraries it links, directly or through others, itself included}."""
    closure = {}

    def visit(name, path):
        if name in closure:
            return closure[name]
        if name in path:
            raise ValueError("libraries link in a cycle: " + " -> ".join(path + [name]))
        found = {name}
        for dep in libraries[name][1]:
            if dep in libraries:
                found |= visit(dep, path + [name])
        closure[name] = found
        return found

    for name in libraries:
        visit(name, [])
    return closure


def owner(path, folders):
    """The library whose longest folder holds the path (relative to src/), or None. A folder
    written "folder/." holds only the files directly in it."""
    best, best_length = None, -1
    for folder, name in folders.items():
        if folder.endswith("/."):
            holds = os.path.dirname(path) == folder[:-2]
        else:
            holds = path == folder or path.startswith(folder + "/")
        if holds and len(folder) > best_length:
            best, best_length = name, len(folder)
    return best


def check(tree):
    with open(os.path.join(tree, "CMakeLists.txt"), encoding="utf-8") as f:
        libraries = read_libraries(f.read())
    closure = reachable(libraries)
    folders = {}
    for name, (dirs, _) in libraries.items():
        for folder in dirs:
            if folder in folders:
                raise ValueError(f"src/{folder} is in both {folders[folder]} and {name}")
            folders[folder] = name

    src = os.path.join(tree, "src")
    problems = []
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for file in sorted(files):
            if not file.endswith(SOURCE_SUFFIXES):
                continue
            rel = os.path.relpath(os.path.join(root, file), src).replace(os.sep, "/")
            mine = owner(rel, folders)
            if mine is None:
                problems.append(f"src/{rel}: in no library's folders")
                continue
            with open(os.path.join(root, file), encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    match = INCLUDE.match(line)
                    if not match or not os.path.isfile(os.path.join(src, match.group(1))):
                        continue
                    theirs = owner(match.group(1), folders)
                    own, other = handler(rel), handler(match.group(1))
                    if own is not None and other is not None and other != own:
                        problems.append(f"src/{rel}:{number}: the handler includes "
                                        f"{match.group(1)}, another family's handler")
                    if (theirs is not None and theirs not in closure[mine]
                            and (mine, match.group(1)) not in HEADER_ONLY):
                        problems.append(f"src/{rel}:{number}: includes {match.group(1)} of "
                                        f"{theirs}, which {mine} does not link")
    return problems


def main():
    tree = sys.argv[1] if len(sys.argv) > 1 else "."
    try:
        problems = check(tree)
    except (OSError, ValueError) as error:
        print(f"check_include_layers: {error}", file=sys.stderr)
        return 2
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) outside the library layers")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
