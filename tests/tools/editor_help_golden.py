#!/usr/bin/env python3
"""Writes the help text fixtures under tests/data/editor-help/ (run from anywhere): a help
document, the same with carriage-return line ends, one without any tag, and the topics each
splits into (topics.json, a JSON object from topic name to text), split here by the rules
with a regular expression of our own.

Run: python3 tests/tools/editor_help_golden.py tests/data/editor-help/"""
import json
import os
import sys
import re

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "editor-help")
TAG = re.compile(r"#([A-Za-z0-9:._-]+)")

DOCUMENT = "\n".join([
    "Editor help (this line belongs to no topic)",
    "",
    "#tools",
    "  The tools draw on the canvas.  ",
    "",
    "  Pick one from the bar.",
    "#Tools the same letters in another case",
    "Another topic.",
    "#waves #zones: a line with two tags",
    "Waves are named.",
    "Press the hand to scroll, see #hand.tool here",
    "A tag in the middle of a line starts that topic.",
    "# not a tag, ## neither",
    "#chip:normal_1-a",
    "The whole name.",
    "#tools",
    "The later topic of a name replaces the earlier.",
    "",
])


def split(text):
    topics, name, lines = {}, None, []
    for line in text.split("\n"):
        line = line.strip(" \t\r\n\v\f")
        tag = TAG.search(line)
        if tag:
            if name is not None:
                topics[name] = "\n".join(lines)
            name, lines = tag.group(1), []
        if name is not None:
            lines.append(line)
    if name is not None:
        topics[name] = "\n".join(lines)
    return topics


def write(name, data):
    with open(os.path.join(OUT, name), "w", newline="") as f:
        f.write(data)


def main():
    global OUT
    if len(sys.argv) > 1:
        OUT = sys.argv[1]
    os.makedirs(OUT, exist_ok=True)
    write("document.txt", DOCUMENT)
    write("document-crlf.txt", DOCUMENT.replace("\n", "\r\n"))
    write("untagged.txt", "Nothing here\nbut words.\n")
    assert split(DOCUMENT) == split(DOCUMENT.replace("\n", "\r\n"))
    write("topics.json", json.dumps(split(DOCUMENT), indent=1, sort_keys=True) + "\n")
    write("untagged.json", json.dumps(split("Nothing here\nbut words.\n")) + "\n")


if __name__ == "__main__":
    main()
