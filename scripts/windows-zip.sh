#!/usr/bin/env bash
# Makes dist/ppiyakkwang-win64.zip: ppiyakkwang.exe cross-built for 64-bit
# Windows (static runtime, no console window, no debug sections; its icon,
# version information and manifest inside) in one folder with the four art
# files, which a native build generates, the game's licence, a README in
# Korean and English naming the project's version, and the notices of the
# runtime parts linked into the .exe. NATIVE_BUILD_DIR (build) and
# WINDOWS_BUILD_DIR (build-win) name the two builds.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
install_missing "${WINDOWS_PACKAGES[@]}"
jobs="${JOBS:-$(nproc)}"
native="${NATIVE_BUILD_DIR:-build}"
windows="${WINDOWS_BUILD_DIR:-build-win}"

cmake -S . -B "$native"
cmake --build "$native" -j"$jobs" --target ppiyak_art_files
cmake -S . -B "$windows" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
cmake --build "$windows" -j"$jobs" --target ppiyakkwang

staging="$(mktemp -d)"
trap 'rm -rf "$staging"' EXIT
folder="$staging/ppiyakkwang"
mkdir "$folder"
cp "$windows/app/ppiyakkwang.exe" "$native"/art/{chicken.ani,foot.ani,mop.ani,back.pcx} "$folder/"
# build-win keeps its debug information for the tests; the player needs none.
x86_64-w64-mingw32-strip "$folder/ppiyakkwang.exe"
# Text for Notepad: CRLF line ends, and the README's Korean marked as UTF-8.
crlf() { sed 's/$/\r/' "$@"; }
crlf LICENSE >"$folder/LICENSE.txt"
crlf packaging/windows/THIRD-PARTY-NOTICES.txt >"$folder/THIRD-PARTY-NOTICES.txt"
# The README names the version the build was made with, the project's.
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$windows/CMakeCache.txt")"
{ printf '\xEF\xBB\xBF'; sed "s/@PROJECT_VERSION@/$version/" packaging/windows/README.txt | crlf; } >"$folder/README.txt"
mkdir -p dist
rm -f dist/ppiyakkwang-win64.zip
(cd "$staging" && zip -q -r -X - ppiyakkwang) >dist/ppiyakkwang-win64.zip
echo "dist/ppiyakkwang-win64.zip"
