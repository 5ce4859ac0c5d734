#!/usr/bin/env bash
# The Windows tests: the game cross-built with mingw-w64 and run under Wine on a
# private Xvfb (tests/windows/). The native build supplies the art and the art
# tool; Wine's prefix and a Korean locale are kept in build-win/ between runs.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
install_missing "${WINDOWS_TEST_PACKAGES[@]}"
jobs="$(nproc)"
[ "$jobs" -gt 6 ] && jobs=6

cmake -S . -B build
cmake --build build -j"$jobs" --target ppiyak_art_files ppiyak-art
cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
cmake --build build-win -j"$jobs" --target ppiyakkwang

echo "== the .exe under Wine"
bash tests/windows/exe_under_wine.sh build-win/app/ppiyakkwang.exe build/art build/tools/ppiyak-art build-win
