#!/usr/bin/env bash
# Builds the game with its art and starts it in a real window.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
install_missing "${PLAY_PACKAGES[@]}"
cmake -S . -B build -DPPIYAK_TESTS=OFF -DPPIYAK_BENCH=OFF
cmake --build build -j"$(nproc)"
cd build/art
PPIYAKKWANG_BACKEND=sdl exec ../app/ppiyakkwang
