#!/usr/bin/env bash
# The test command's phase runner (scripts/phases.sh) on made-up phases: a
# phase starts only after the ones it names have passed, and is skipped when
# one failed; each ending phase gets a line with its time; a failed phase's
# output is shown without passing tests; a progress line comes while phases
# run; a phase's last "note: " line goes on its line; logs other than the
# phases' own are left; CTest's counts are added up and every other phase
# counts one; the last line is "N passed, N failed" and the status is 1 when
# anything failed.
# Usage: phases_test.sh SOURCE_DIR
set -u
source_dir="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

cat >"$work/ctest-like" <<'EOF2'
#!/bin/bash
echo "1/3 Test #1: Good.One ........   Passed    0.01 sec"
echo "2/3 Test #2: Good.Two ........   Passed    0.01 sec"
echo "3/3 Test #3: Bad.Three .......***Failed    0.01 sec"
echo "expected 4, got 5"
echo "67% tests passed, 1 tests failed out of 3"
exit 8
EOF2
chmod +x "$work/ctest-like"

out="$(cd "$work" && bash -c '
  set -euo pipefail
  . "$1/scripts/phases.sh"
  PHASE_LOGS="$2/logs"
  PROGRESS_SECONDS=1
  mkdir -p "$2/logs" && echo kept >"$2/logs/other.log"
  # Long enough for a second with no phase ending, on a loaded machine too:
  # only then does a progress line come.
  phase slow                 bash -c "sleep 6; echo slow was here > \"$2/slow-done\""
  phase after-slow after=slow bash -c "test -f \"$2/slow-done\""
  phase suite                "$2/ctest-like"
  phase after-suite after=suite true
  phase broken               bash -c "echo the reason it broke; exit 3"
  phase noted                bash -c "echo note: first; echo note: left out on purpose"
  run_phases
' _ "$source_dir" "$work" 2>&1)"
status=$?

[ "$status" -eq 1 ] || fail "status $status"
[ "$(printf '%s\n' "$out" | tail -n 1)" = "5 passed, 3 failed" ] || fail "the last line is not '5 passed, 3 failed'"
printf '%s\n' "$out" | grep -qE '^passed +slow +[0-9]+s$' || fail "no line for slow with its time"
printf '%s\n' "$out" | grep -qE '^passed +after-slow ' || fail "after-slow did not pass (started before slow ended?)"
printf '%s\n' "$out" | grep -qE '^FAILED +suite .*\(2 passed, 1 failed\)' || fail "the suite's counts are missing"
printf '%s\n' "$out" | grep -q 'expected 4, got 5' || fail "the suite's failure is not shown"
printf '%s\n' "$out" | grep -q 'Good.One' && fail "a passing test is shown"
printf '%s\n' "$out" | grep -qE '^SKIPPED after-suite +not run: suite failed' || fail "after-suite was not skipped"
printf '%s\n' "$out" | grep -q 'the reason it broke' || fail "the broken phase's output is not shown"
printf '%s\n' "$out" | grep -qE '^\[[0-9]+s\] running: .*slow' || fail "no progress line while slow ran"
[ -s "$work/logs/suite.log" ] || fail "no full log of the suite"
printf '%s\n' "$out" | grep -qE '^passed +noted +[0-9]+s  left out on purpose$' || fail "the noted phase's line lacks its last note"
[ -f "$work/logs/other.log" ] || fail "a log that is no phase's was removed"

[ "$failures" -eq 0 ] && echo ok || printf 'the runner printed:\n%s\n' "$out"
[ "$failures" -eq 0 ]
