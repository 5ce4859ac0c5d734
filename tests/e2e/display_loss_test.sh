#!/usr/bin/env bash
# The built game loses its X server: a private Xvfb is killed under a game
# in play, several times and at different moments (while frames are handed
# over on the backend's own thread). Each time the game must end within 10 s
# with exit status 1 and one line on standard error, never by a signal (no
# abort, no core dump), and never hang.
# Usage: display_loss_test.sh GAME ART_FOLDER; exit 77 (skipped) without Xvfb.
set -u
game="$1"
art="$2"
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work="$(mktemp -d)"
pid=""
. "$(dirname "$0")/../support/xvfb.sh"
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
die() {
  echo "FAIL: $*"
  exit 1
}
if [ -n "${ASAN_OPTIONS:-}" ]; then
  export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi
# A core dump would be a file in the art folder: none may be written at all.
ulimit -c 0

cd "$art"
for delay in 0.5 1.3 2.2 3.1; do
  start_xvfb 800x600x24 || die "no X server of our own"
  SDL_VIDEODRIVER=x11 PPIYAKKWANG_BACKEND=sdl "$game" 2>"$work/game.err" &
  pid=$!
  window_of "$pid" 10 >/dev/null || die "no window appeared: $(cat "$work/game.err")"
  sleep "$delay"
  kill "$XVFB_PID"
  ends_within "$pid" 10 || die "the game still runs 10 s after its display went (killed $delay s in)"
  wait "$pid"
  status=$?
  pid=""
  stop_xvfb
  [ "$status" -eq 1 ] || die "exit status $status after the display went $delay s in: $(cat "$work/game.err")"
  lines="$(wc -l <"$work/game.err")"
  [ "$lines" -eq 1 ] || die "$lines lines on standard error, not 1: $(cat "$work/game.err")"
  grep -q '^ppiyakkwang: lost the connection to the display' "$work/game.err" \
    || die "the line is: $(cat "$work/game.err")"
  echo "display gone $delay s in: status 1, '$(cat "$work/game.err")'"
done
echo "PASS"
