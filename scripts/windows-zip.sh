#!/usr/bin/env bash
# Makes dist/ppiyakkwang-win64.zip: ppiyakkwang.exe cross-built for 64-bit
# Windows (static runtime, no console window, no debug sections) in one folder
# with the four art files, which a native build generates.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
install_missing "${WINDOWS_PACKAGES[@]}"
jobs="$(nproc)"

cmake -S . -B build
cmake --build build -j"$jobs" --target ppiyak_art_files
cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
cmake --build build-win -j"$jobs" --target ppiyakkwang

staging="$(mktemp -d)"
trap 'rm -rf "$staging"' EXIT
mkdir "$staging/ppiyakkwang"
cp build-win/app/ppiyakkwang.exe build/art/chicken.ani build/art/foot.ani build/art/mop.ani build/art/back.pcx \
   "$staging/ppiyakkwang/"
# build-win keeps its debug information for the tests; the player needs none.
x86_64-w64-mingw32-strip "$staging/ppiyakkwang/ppiyakkwang.exe"
mkdir -p dist
rm -f dist/ppiyakkwang-win64.zip
(cd "$staging" && zip -q -r -X - ppiyakkwang) >dist/ppiyakkwang-win64.zip
echo "dist/ppiyakkwang-win64.zip"
