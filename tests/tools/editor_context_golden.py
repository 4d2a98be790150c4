#!/usr/bin/env python3
"""Writes the stored share of a special generator for a few edited shares: the share times
10000 in double precision with the fraction cut off (0.57 * 10000 lies just below 5700).

Usage: editor_context_golden.py > tests/data/editor-context/special_gen_percent.txt
"""
import math

SHARES = ["0.57", "0.25", "0", "1", "0.333", "0.0001", "-0.5"]

for share in SHARES:
    print(share, math.trunc(float(share) * 10000))
