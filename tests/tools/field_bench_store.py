#!/usr/bin/env python3
"""Writes the board store of the speed figures (tests/data/field-bench-store): the board store
of field_store.py with play-like content where the test store's differs for its own reasons.

- Motion tunables of a played board: the test store's tunables give every key a distinct
  value (0.5 + 0.25 per key, for the reading tests), which makes a landing chip squash for
  8.5 s and rebound faster than it landed, so chips of a played board never come to rest.
  Here a landing squashes for 0.06 s, rebounds at a quarter of its speed and stretches a
  little; the board's waits (reshuffle, waves, boosters, missiles) are fractions of a second.
- One-shot effects: the test store's particle system loops for ever (an effect plays until its
  object stops it, which the timing tests rely on); here its sparks live once, one second, as
  a played board's bursts do.

Run: python3 tests/tools/field_bench_store.py [output folder]
(default: tests/data/field-bench-store)"""

import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import app_store  # noqa: E402
import field_store  # noqa: E402
import tunables_fixture  # noqa: E402

# Lengths in cells, speeds in cells per second, times in seconds.
PLAYED = {"BounceMin": 1.5, "BounceAccel": 60, "BounceFactor": 0.25, "ChipSizeForStretch": 0.5,
          "StretchFactor": 0.02, "StretchExp": 1, "SquashTime": 0.06,
          "ReshuffleTime": 0.5, "ReshuffleDelay": 0.25, "WaveIndexInterval": 0.05,
          "WaveSpawnTime": 0.3, "PadlockSpawnDelay": 0.2, "BoosterHammerDelay": 0.3,
          "BoosterCrossDelay": 0.3, "BoosterHandDelay": 0.3, "MissileStartDelay": 0.1,
          "MissileReadyTime": 0.2, "MissileFlyStartDelay": 0.1, "MissileFlySpeedHalf": 0.3}

# The record's flags after the five times: needStartDeadCounter, uniformCreation,
# orientParticles, freeze (app_store.particle_record's layout).
FLAGS_AT = struct.calcsize("<iffB") + struct.calcsize("<fffff")


def one_shot_record():
    record = bytearray(app_store.particle_record())
    record[FLAGS_AT] = 1
    return bytes(record)


def files():
    values = dict(tunables_fixture.FIELD_VALUES)
    values.update(PLAYED)
    field_store.TUNABLES = tunables_fixture.lua_module(tunables_fixture.MINIMAL_BLASTS, None,
                                                       values)
    field_store.particle_record = one_shot_record
    return field_store.files()


def main():
    root = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "..", "data",
                                                               "field-bench-store")
    app_store.write_store(out, files())


if __name__ == "__main__":
    main()
