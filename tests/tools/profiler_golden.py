#!/usr/bin/env python3
"""Golden values for the profiler test (tests/debug/ProfilerTest.cpp).

Replays the test's scenario with IEEE doubles as Python floats:
avg = avg * (1 - 1/60) + time * (1/60); self = avg - sum of the children's avg;
reported figures are microseconds, avg * 1000 truncated toward zero.
Run: python3 tests/tools/profiler_golden.py
"""

import json
import math

F = 1.0 / 60.0


class Section:
    def __init__(self, name):
        self.name = name
        self.time = 0
        self.avg = 0.0
        self.self_ = 0.0
        self.children = {}

    def child(self, name):
        return self.children.setdefault(name, Section(name))

    def update(self):
        child_avg = 0.0
        for c in self.children.values():
            c.update()
            child_avg += c.avg
        self.avg = self.avg * (1 - F) + self.time * F
        self.self_ = self.avg - child_avg
        self.time = 0

    def encode(self):
        micros = math.trunc(self.self_ * 1000)
        if not self.children:
            return micros
        out = {n: c.encode() for n, c in self.children.items()}
        if micros > 0:
            out["_self"] = micros
        return out


def report(root, label):
    frame = math.trunc((root.avg - root.self_) * 1000)
    total = math.trunc(root.avg * 1000)
    print("%s: frame=%d total=%d encode=%s" % (label, frame, total,
                                               json.dumps(root.encode(), separators=(",", ":"))))


root = Section("root")
# Frame 1, 30 ms: update 6 ms; render 6 ms holding clear 3 ms; idle entered for 0 ms;
root.child("update").time += 6
render = root.child("render")
render.child("clear").time += 3
render.time += 6
root.child("idle").time += 0
# present 2 ms, all of it inside gpu: present's own share is 0 and gets no "_self".
present = root.child("present")
present.child("gpu").time += 2
present.time += 2
root.time += 30
root.update()
report(root, "after frame 1")

# Frames 2 to 4, 20 ms each, entering no section.
for frame in range(2, 5):
    root.time += 20
    root.update()
    report(root, "after frame %d" % frame)
