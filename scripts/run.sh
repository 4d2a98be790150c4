#!/usr/bin/env bash
# The main job: sets up and builds the player (only its target, not the tests), then plays a
# level headless with the engine's best moves and prints each move, the score and the result
# (build/gemvale_play). Without arguments it plays the demo level data/levels/demo.match3;
# the arguments go to the player:
#   scripts/run.sh [LEVEL.match3] [--seed N] [--score-goal N] [--no-finish] [--hash] ...
# or a play test of games 1 to N with the QA bot, its summary and result table:
#   scripts/run.sh [LEVEL.match3] --runs N [--jobs J] [--finder best|qa] [--table PATH]
# (scripts/run.sh --help lists them all). Paths given are relative to the folder it is run
# from, as for the player itself.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
(cd "$root" && scripts/setup.sh normal gemvale_play >&2)
exec "$root/build/gemvale_play" "$@"
