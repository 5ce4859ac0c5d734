#!/usr/bin/env bash
# The built game as a process, from its art folder: a whole game on the
# headless backend with nobody playing ends after stage 1 with exit code 0;
# where no display can be opened the game says so in one line naming the
# headless backend and exits with 1; an unknown backend is refused.
# Usage: binary_test.sh GAME ART_FOLDER
set -u
game="$1"
cd "$2"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

output="$(PPIYAKKWANG_BACKEND=headless timeout 120 "$game" 2>&1)"
status=$?
[ "$status" -eq 0 ] || fail "a headless game exited with $status"
[ -z "$output" ] || fail "a headless game with all its art printed: $output"

errors="$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER PPIYAKKWANG_BACKEND=sdl timeout 20 "$game" 2>&1 >/dev/null)"
status=$?
[ "$status" -eq 1 ] || fail "with no display the game exited with $status"
# Only the game's own lines count: the display libraries SDL probes may add theirs.
ours="$(printf '%s\n' "$errors" | grep '^ppiyakkwang: ')"
[ "$(printf '%s\n' "$ours" | grep -c .)" -eq 1 ] || fail "with no display the game printed: $errors"
printf '%s' "$ours" | grep -q 'PPIYAKKWANG_BACKEND=headless' ||
  fail "with no display the message does not name PPIYAKKWANG_BACKEND=headless: $errors"

errors="$(PPIYAKKWANG_BACKEND=vga timeout 20 "$game" 2>&1 >/dev/null)"
status=$?
[ "$status" -eq 1 ] || fail "an unknown backend gave exit status $status"
[ "$(printf '%s\n' "$errors" | grep -c .)" -eq 1 ] || fail "an unknown backend printed: $errors"

[ "$failures" -eq 0 ] && echo "ok"
[ "$failures" -eq 0 ]
