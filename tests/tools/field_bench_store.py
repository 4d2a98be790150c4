#!/usr/bin/env python3
"""Writes the board store of the speed figures (tests/data/field-bench-store): the board store
of field_store.py (with its played motion tunables) with one-shot effects: the test store's
particle system loops for ever (an effect plays until its object stops it, which the timing
tests rely on); here its sparks live once, one second, as a played board's bursts do.

Run: python3 tests/tools/field_bench_store.py [output folder]
(default: tests/data/field-bench-store)"""

import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import app_store  # noqa: E402
import field_store  # noqa: E402

# The record's flags after the five times: needStartDeadCounter, uniformCreation,
# orientParticles, freeze (app_store.particle_record's layout).
FLAGS_AT = struct.calcsize("<iffB") + struct.calcsize("<fffff")


def one_shot_record():
    record = bytearray(app_store.particle_record())
    record[FLAGS_AT] = 1
    return bytes(record)


def files():
    field_store.particle_record = one_shot_record
    return field_store.files()


def main():
    root = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "..", "data",
                                                               "field-bench-store")
    app_store.write_store(out, files())


if __name__ == "__main__":
    main()
