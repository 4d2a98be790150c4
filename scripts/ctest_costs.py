#!/usr/bin/env python3
"""Prints the slow CTest cases with their cost for tests/ctest_costs.txt: every case that took
at least a second in one of the given CTest cost files (<config>.ctest_costs of a run with
GEMVALE_PROFILE_DIR, or a build's Testing/Temporary/CTestCostData.txt), with the largest of its
costs, slowest first.

Run: scripts/ctest_costs.py PROFILE_DIR/*.ctest_costs > tests/ctest_costs.txt"""

import sys

costs = {}
for path in sys.argv[1:]:
    with open(path) as f:
        for line in f:
            line = line.rstrip("\n")
            if line == "---":
                break
            name, _, rest = line.rpartition(" ")
            name = name.rpartition(" ")[0]
            # Parameterised cases named after their parameter's bytes change name every run.
            if not name or "#" in name:
                continue
            costs[name] = max(costs.get(name, 0.0), float(rest))
print("# The slow CTest cases and their seconds a run (the largest of the configurations'), so")
print("# that a clean build's CTest starts them first (scripts/ctest_costs.py refreshes the list).")
for name, cost in sorted(costs.items(), key=lambda item: (-item[1], item[0])):
    if cost >= 1.0:
        print(f"{name} 1 {cost:.2f}")
