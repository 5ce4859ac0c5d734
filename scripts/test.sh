#!/usr/bin/env bash
# Builds everything and runs every test: the unit and end-to-end suite (the
# real binary headless and in an Xvfb window among them), the Windows
# cross-build and the shared tests under Wine, the suite again under
# sanitizers, the fuzzers and the soak.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
install_missing "${TEST_PACKAGES[@]}"
jobs="$(nproc)"

echo "== build and test"
cmake -S . -B build -DPPIYAK_TESTS=ON -DPPIYAK_BENCH=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

echo "== Windows cross-build; the shared tests and the .exe under Wine"
cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
cmake --build build-win -j"$jobs"
bash scripts/windows-test.sh

echo "== the browser build in chromium"
bash scripts/web-test.sh

echo "== sanitizers: the whole suite under ASan and UBSan"
bash scripts/sanitize.sh

echo "== fuzzing the loaders"
bash scripts/fuzz.sh

echo "== soak: 100000 headless frames"
bash scripts/soak.sh
