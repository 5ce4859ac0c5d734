#!/usr/bin/env bash
# The Windows tests, under Wine on a private Xvfb (tests/windows/): the tests
# shared with our layer, cross-built into build-win-tests/, then the game
# cross-built into build-win/ and its .exe checked (its resources, then the
# game under Wine, at 96 and 144 DPI). The native build supplies
# the art, the art tool and the Linux icon; Wine's prefix and a Korean locale are kept in
# build-win/ between runs; last, the zip made of them (scripts/windows-zip.sh)
# and its files checked. Exits non-zero on any failure; with
# --cross-build-only it builds the two and stops.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
install_missing "${WINDOWS_TEST_PACKAGES[@]}"
jobs="${JOBS:-$(nproc)}"
[ "$jobs" -gt 6 ] && jobs=6

cmake -S . -B build-win-tests -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DPPIYAK_WIN32_TESTS=ON >/dev/null
cmake --build build-win-tests -j"$jobs" --target ppiyak_win32_tests
cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake >/dev/null
cmake --build build-win -j"$jobs" --target ppiyakkwang
# The test command builds both ahead, beside the native build, and runs the
# rest once build/ is free.
[ "${1:-}" = "--cross-build-only" ] && exit 0
cmake -S . -B build >/dev/null
cmake --build build -j"$jobs" --target ppiyak_art_files ppiyak_icon_files ppiyak-art

status=0
echo "== the tests shared with our layer, under Wine"
bash tests/windows/shared_tests_under_wine.sh build-win-tests/win32-tests build-win || status=1
echo "== the .exe's icon, version and manifest"
bash tests/windows/resources_test.sh build-win/app/ppiyakkwang.exe build/icons build-win || status=1
echo "== the .exe under Wine"
bash tests/windows/exe_under_wine.sh build-win/app/ppiyakkwang.exe build/art build/tools/ppiyak-art build-win || status=1
echo "== the zip"
{ bash scripts/windows-zip.sh >/dev/null && bash tests/windows/zip_test.sh dist/ppiyakkwang-win64.zip; } || status=1
exit "$status"
