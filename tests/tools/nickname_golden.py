#!/usr/bin/env python3
"""Golden verdicts of the look-alike nickname matcher for
tests/match3/model/user/NicknameMatcherTest.cpp, from an independent search.

A text matches when some run of it can be cut into tokens, each one character taken as itself
or a look-alike variant replaced by any member of a class that holds it, whose replacements
join to exactly a stored word. This search tries every start and every cut (remembering the
word prefixes reached at each position), unlike the matcher's simultaneous walk of two trees.
Characters are UTF-16 code units; the texts here stay in the basic plane.

Prints the stored words and 300 texts from a fixed seed, each with its verdict: words written
with random look-alikes, noise around them, and pure noise.

Run: python3 tests/tools/nickname_golden.py > tests/data/nicknames/matcher_golden.json"""
import json
import random
import sys

CLASSES = [
    ["A", "a", "\u0410", "\u0430", "@"],
    ["B", "b", "\u0411", "\u0431", "6"],
    ["V", "v", "\u0412", "\u0432", "8", "B"],
    ["G", "g", "\u0413", "\u0433"],
    ["D", "d", "\u0414", "\u0434"],
    ["E", "e", "\u0415", "\u0435", "\u0401", "\u0451", "3"],
    ["\u0416", "\u0436", "zh", "j", "J", "}|{"],
    ["Z", "z", "\u0417", "\u0437", "3"],
    ["I", "i", "\u0418", "\u0438", "1", "J", "j", "\u0419", "\u0439"],
    ["K", "k", "\u041a", "\u043a"],
    ["L", "l", "\u041b", "\u043b", "1"],
    ["M", "m", "\u041c", "\u043c"],
    ["N", "n", "\u041d", "\u043d"],
    ["O", "o", "\u041e", "\u043e", "0"],
    ["P", "p", "\u041f", "\u043f"],
    ["R", "r", "\u0420", "\u0440", "P", "p"],
    ["S", "s", "\u0421", "\u0441", "5"],
    ["T", "t", "\u0422", "\u0442"],
    ["U", "u", "\u0423", "\u0443"],
    ["F", "f", "\u0424", "\u0444"],
    ["H", "h", "\u0425", "\u0445", "x", "X", "kh", "><", "}{", ")(", "]["],
    ["C", "c", "\u0426", "\u0446"],
    ["X", "x", "\u0427", "\u0447", "4"],
    ["W", "w", "\u0428", "\u0448", "\u0429", "\u0449", "sh", "sch"],
    ["Y", "y", "\u042b", "\u044b"],
    ["\u042c", "\u044c", "b", "\u042a", "\u044a"],
    ["\u042d", "\u044d", "E", "e"],
    ["\u042e", "\u044e", "y", "Y", "u", "U"],
    ["\u042f", "\u044f"],
]
WORDS = ["cat", "shame", "bob", "\u0436\u0430\u0431\u0430", "pirat", "\u044e\u0433", "zed"]
NOISE = "abcehjkmopstxyz01345680@ }|{><)(][QW" + "\u0430\u0431\u0436\u044e\u0441\u0448\u0417\u0451"


def replacements(member):
    """Every replacement of a variant: the members of every class holding it."""
    out = set()
    for members in CLASSES:
        if member in members:
            out.update(members)
    return out


MEMBERS = sorted({m for members in CLASSES for m in members})
PREFIXES = {w[:i] for w in WORDS for i in range(len(w) + 1)}


def matches(text):
    if "" in WORDS:
        return True
    for start in range(len(text)):
        # Word prefixes reached with the text cut up to each position.
        reached = {start: {""}}
        for pos in range(start, len(text)):
            for prefix in reached.get(pos, ()):
                steps = [(1, text[pos])]
                steps += [(len(m), r) for m in MEMBERS if text.startswith(m, pos)
                          for r in replacements(m)]
                for length, piece in steps:
                    joined = prefix + piece
                    if joined in WORDS:
                        return True
                    if joined in PREFIXES:
                        reached.setdefault(pos + length, set()).add(joined)
    return False


def disguise(rng, word):
    out = ""
    for ch in word:
        options = [m for members in CLASSES if ch in members for m in members]
        out += rng.choice(options) if options and rng.random() < 0.6 else ch
    return out


def main():
    rng = random.Random(1207)
    texts = []
    while len(texts) < 300:
        kind = rng.randrange(3)
        noise = lambda n: "".join(rng.choice(NOISE) for _ in range(n))
        if kind == 0:
            text = disguise(rng, rng.choice(WORDS))
        elif kind == 1:
            text = noise(rng.randrange(4)) + disguise(rng, rng.choice(WORDS)) + noise(rng.randrange(4))
        else:
            text = noise(rng.randrange(1, 13))
        texts.append(text[:15])
    out = {"words": WORDS, "cases": [[t, matches(t)] for t in texts]}
    json.dump(out, sys.stdout, indent=1, ensure_ascii=True)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
