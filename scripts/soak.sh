#!/usr/bin/env bash
# Builds the soak and the game's art, then plays headless games back to back
# for SOAK_FRAMES (100000) frames, checking that GDI objects, DCs and the heap
# stay flat. Prints the figures; fails when something was left behind.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${SOAK_BUILD_DIR:-build}"
jobs="${JOBS:-$(nproc)}"
cmake -S . -B "$build"
cmake --build "$build" -j"$jobs" --target ppiyak-soak ppiyak_art_files
cd "$build/art"
# Line-buffered, so the progress of each game shows in a log as it happens.
stdbuf -oL "../tools/soak/ppiyak-soak" "${SOAK_FRAMES:-100000}"
