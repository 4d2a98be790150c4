#!/usr/bin/env bash
# The main job. The system has no game executable yet, so this sets up, builds and runs
# the smoke program, which drives the headless host for a few frames.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh normal
echo "Gemvale has no game executable yet: running the headless smoke program instead."
build/gemvale_smoke
