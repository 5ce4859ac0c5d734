#!/usr/bin/env bash
# Builds everything and runs every test, in phases side by side where they
# can (scripts/phases.sh): the build and its CTest suite (unit and end-to-end
# tests, the real binary headless and in an Xvfb window among them), the
# Debian package, the soak, the Windows cross-build with the tests shared with
# Windows and the .exe under Wine, the browser build in chromium, the suite
# again under sanitizers and the fuzzers. Prints a line per phase and ends
# with "N passed, N failed"; full logs in build/logs/. JOBS (the number of
# processors) is each build's and CTest's parallelism.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
. scripts/phases.sh
install_missing "${TEST_PACKAGES[@]}"
export JOBS="${JOBS:-$(nproc)}"

native_build() {
  cmake -S . -B build -DPPIYAK_TESTS=ON -DPPIYAK_BENCH=ON
  cmake --build build -j"$JOBS"
}

# The game cross-built, configured twice (the second configure must not warn:
# it once called the toolchain file unused), and the tests shared with Windows.
windows_build() {
  cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
  local again
  again="$(cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake 2>&1)"
  printf '%s\n' "$again"
  if printf '%s' "$again" | grep -q 'CMake Warning'; then
    echo "configuring build-win again warned"
    return 1
  fi
  cmake --build build-win -j"$JOBS"
  bash scripts/windows-test.sh --cross-build-only
}

# One line a phase: phase NAME [after=OTHER,...] COMMAND... The soak, the
# longest, starts as soon as the build is there; the package, then the Wine
# tests (whose .exe checks take the art from build/), wait for the suite so
# that no two phases configure build/ at once.
phase build                        native_build
phase tests       after=build      ctest --test-dir build --output-on-failure -j"$JOBS"
phase soak        after=build      bash scripts/soak.sh
phase package     after=tests      bash tests/packaging/deb_test.sh build-deb
phase windows     windows_build
phase wine        after=package,windows bash scripts/windows-test.sh
phase web                          bash scripts/web-test.sh
phase sanitizers                   bash scripts/sanitize.sh
phase fuzz                         bash scripts/fuzz.sh
run_phases
