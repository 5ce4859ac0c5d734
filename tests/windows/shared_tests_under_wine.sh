#!/usr/bin/env bash
# The tests shared with our layer, cross-built for Windows, each run under Wine
# as a Korean Windows on a private Xvfb; prints each binary's summary and exits
# non-zero on any failure.
# Usage: shared_tests_under_wine.sh TEST_FOLDER CACHE_FOLDER
# TEST_FOLDER holds the test .exe files; CACHE_FOLDER keeps the Wine prefix and
# a Korean locale from run to run.
set -u
tests="$(realpath "$1")"
. "$(dirname "$0")/wine_session.sh"
cleanup() {
  wine_session_end
  rm -rf "$work"
}
wine_session_start "$2" || exit 1
work="$(mktemp -d)"
trap cleanup EXIT

status=0
found=0
for test in "$tests"/*.exe; do
  [ -f "$test" ] || continue
  found=1
  name="$(basename "$test" .exe)"
  # A hang (a message box nobody closes) fails after five minutes.
  if (cd "$work" && timeout 300 "${korean[@]}" wine "$test" --gtest_brief=1 >"$work/$name.log" 2>&1); then
    echo "$name: $(grep -E '^\[  PASSED  \]' "$work/$name.log")"
  else
    status=1
    echo "$name: FAILED"
    cat "$work/$name.log"
  fi
done
[ "$found" -eq 1 ] || { echo "FAIL: no test .exe in $tests"; exit 1; }
exit "$status"
