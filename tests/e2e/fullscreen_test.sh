#!/usr/bin/env bash
# Fullscreen on the sdl backend, on a private 1920x1080 Xvfb with no window
# manager, through the probe window (fullscreen_probe.cpp): Alt+Enter makes
# the window cover the screen with the frame scaled by 2, centred on black;
# Alt+Enter again gives the 640x480 window back in the middle of the screen;
# F11 does the same. Frames go
# on throughout, the mouse maps back to client pixels, Alt still arrives, and
# neither the Enter of Alt+Enter nor F11 reaches the WindowProc.
# PPIYAKKWANG_FULLSCREEN=1 starts fullscreen.
# Usage: fullscreen_test.sh PROBE; exit 77 (skipped) without Xvfb or the tools.
set -u
probe="$1"
for tool in Xvfb xdotool import convert compare; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work="$(mktemp -d)"
pid=""
. "$(dirname "$0")/../support/xvfb.sh"
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
die() {
  echo "FAIL: $*"
  [ -f "$work/log" ] && tail -n 20 "$work/log"
  exit 1
}

start_xvfb 1920x1080x24 || die "no X server of our own"
export SDL_VIDEODRIVER=x11 PPIYAKKWANG_SCALE=1
if [ -n "${ASAN_OPTIONS:-}" ]; then
  # The X11 libraries SDL loads keep blocks of their own.
  export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi

start() {
  "$probe" "$work/pattern.ppm" >"$work/log" 2>"$work/err" &
  pid=$!
  window="$(window_of "$pid" 10)" || die "no window appeared: $(cat "$work/err")"
  sleep 0.3
  xdotool windowfocus --sync "$window"
}
stop() {
  xdotool key alt+F4
  ends_within "$pid" 3 || die "the probe still runs 3 s after Alt+F4"
  wait "$pid"
  pid=""
}
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  echo "${WIDTH}x${HEIGHT}+${X}+${Y}"
}
# Waits up to 10 s for the window's geometry to match a pattern: a loaded
# machine (the test command runs its phases side by side) can take seconds.
await_geometry() {
  for _ in $(seq 100); do
    # shellcheck disable=SC2053
    [[ "$(geometry)" == $1 ]] && return 0
    sleep 0.1
  done
  die "$2: the window is $(geometry), not $1"
}
differing() { compare -metric AE "$1" "$2" null: 2>&1; }
# The frame's last key line's frame number.
frame_of_key() { grep "^key 100 $1 " "$work/log" | tail -n 1 | sed 's/.* frame //'; }

# Whether a 640x480 picture is the pattern, but for the changing band (rows 464-479).
is_pattern() {
  convert "$1" -crop 640x464+0+0 +repage "$work/still.png"
  convert "$work/pattern.ppm" -crop 640x464+0+0 +repage "$work/wanted.png"
  [ "$(differing "$work/still.png" "$work/wanted.png")" = "0" ]
}

check_fullscreen() {
  await_geometry "1920x1080+0+0" "$1"
  sleep 0.3
  import -window root "$work/root.png" || die "no screenshot"
  for bar in 320x1080+0+0 320x1080+1600+0 1280x60+320+0 1280x60+320+1020; do
    [ "$(convert "$work/root.png" -crop "$bar" +repage -format '%k %[pixel:p{0,0}]' info:)" = "1 srgb(0,0,0)" ] ||
      die "$1: the bar $bar is not all black"
  done
  convert "$work/root.png" -crop 1280x960+320+60 +repage "$work/picture.png"
  convert "$work/picture.png" -sample 50% "$work/half.png"
  convert "$work/half.png" -sample 200% "$work/doubled.png"
  [ "$(differing "$work/picture.png" "$work/doubled.png")" = "0" ] || die "$1: the picture is not made of 2x2 blocks"
  is_pattern "$work/half.png" || die "$1: the picture at (320,60) is not the frame scaled by 2"
  sleep 0.2
  import -window root "$work/later.png"
  [ "$(differing "$work/root.png" "$work/later.png")" != "0" ] || die "$1: the frames stopped changing"
}

# The window in the middle of the screen, as it opens and as fullscreen ends.
check_window() {
  await_geometry "640x480+640+300" "$1"
  sleep 0.3
  import -window "$window" "$work/window.png" || die "no screenshot"
  [ "$(identify -format '%wx%h' "$work/window.png")" = "640x480" ] || die "$1: the picture is not 640x480"
  is_pattern "$work/window.png" || die "$1: the window does not show the frame 1:1"
}

start
check_window "at start"
xdotool key a
xdotool key alt+Return
check_fullscreen "after Alt+Enter"
xdotool mousemove 1000 500
sleep 0.3
grep -q "^mouse 340 220 " "$work/log" || die "the mouse at (1000,500) of the screen is not the client's (340,220)"
xdotool key b
xdotool key alt+Return
check_window "after Alt+Enter again"
xdotool key F11
check_fullscreen "after F11"
xdotool key F11
check_window "after F11 again"
xdotool key c
sleep 0.3
stop

a="$(frame_of_key 41)"
b="$(frame_of_key 42)"
c="$(frame_of_key 43)"
[ -n "$a" ] && [ -n "$b" ] && [ -n "$c" ] || die "the keys a, b and c did not all arrive"
[ "$a" -lt "$b" ] && [ "$b" -lt "$c" ] || die "the frames did not go on (a at $a, b at $b, c at $c)"
grep -q "^key 104 12 " "$work/log" || die "Alt did not arrive"
grep -q "^key 10[04] d " "$work/log" && die "the Enter of Alt+Enter reached the WindowProc"
grep -q "^key 10[04] 7a " "$work/log" && die "F11 reached the WindowProc"

PPIYAKKWANG_FULLSCREEN=1 start
check_fullscreen "started with PPIYAKKWANG_FULLSCREEN=1"
stop
echo "ok"
