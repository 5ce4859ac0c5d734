#!/usr/bin/env bash
# The built game in a real window under Xvfb: started in its art folder, it
# opens a window titled 삐약쾅!!, takes arrows and space, shows the game (the
# background where a headless run of the same art shows it, the white and
# black HUD text, many colours), goes on after a lone tap of Alt or F10 (which
# asks for the menu), and ends with exit code 0 soon after Alt+F4.
# With no window manager Alt+F4 arrives as plain Alt and F4 key events.
# Usage: window_test.sh GAME SHOT_TOOL ART_FOLDER; exit 77 (skipped) without Xvfb.
set -u
game="$1"
shot="$2"
art="$3"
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
  exit 1
}

# An X server of our own.
start_xvfb 1024x768x24 || die "no X server of our own"

pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }

cd "$art"
"$shot" "$work/reference.png" 1 2>"$work/shot.err" || die "no reference frame: $(cat "$work/shot.err")"

# SDL on the X server Xvfb made, whatever driver the caller's environment names.
# In a sanitizer run the X11 and D-Bus libraries SDL loads keep blocks of
# their own: leaks are checked on the headless runs instead.
if [ -n "${ASAN_OPTIONS:-}" ]; then
  export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi
SDL_VIDEODRIVER=x11 PPIYAKKWANG_BACKEND=sdl "$game" 2>"$work/game.err" &
pid=$!
window="$(window_of "$pid" 10)" || die "no window appeared: $(cat "$work/game.err")"
title="$(xdotool getwindowname "$window")"
[ "$title" = "삐약쾅!!" ] || die "the window is titled '$title'"

colours() { convert "$1" -format '%k' info:; }
# The window is white until the first frame; a slow start-up (fonts, a
# sanitizer build) may take a while.
for _ in $(seq 100); do
  import -window "$window" "$work/screen.png" 2>/dev/null && [ "$(colours "$work/screen.png")" -ge 16 ] && break
  sleep 0.2
done

xdotool windowfocus --sync "$window"
xdotool keydown Right; sleep 0.4; xdotool keyup Right
xdotool key space
xdotool keydown Down; sleep 0.3; xdotool keyup Down
sleep 0.5
import -window "$window" "$work/screen.png" || die "no screenshot"

size="$(identify -format '%wx%h' "$work/screen.png")"
[ "$size" = "640x480" ] || die "the picture is $size"
count="$(colours "$work/screen.png")"
[ "$count" -ge 16 ] || die "the picture has only $count colours"
hud="$(convert "$work/screen.png" -crop 300x96+0+0 +repage -unique-colors txt:-)"
grep -qi '#FFFFFF' <<<"$hud" || die "no white HUD text"
grep -qi '#000000' <<<"$hud" || die "no black HUD outline"
# Spots that neither the chicken, the HUD, the banner nor a mob reach in the
# first seconds: there the window shows the background as the headless run does.
for spot in "20 150" "600 130" "630 20" "10 470" "80 440"; do
  set -- $spot
  seen="$(pixel "$work/screen.png" "$1" "$2")"
  wanted="$(pixel "$work/reference.png" "$1" "$2")"
  [ "$seen" = "$wanted" ] || die "at ($1, $2) the window shows $seen, the background is $wanted"
done

# A lone Alt or F10 asks for the menu; the game declines, and its frames go on.
for key in alt F10; do
  xdotool key "$key"
  sleep 0.3
  import -window "$window" "$work/before.png" || die "no screenshot"
  sleep 0.5
  import -window "$window" "$work/after.png" || die "no screenshot"
  [ "$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1)" != "0" ] \
    || die "the game stands still after a lone $key"
done

xdotool key alt+F4
ends_within "$pid" 3 || die "the game still runs 3 s after Alt+F4"
wait "$pid"
status=$?
pid=""
[ "$status" -eq 0 ] || die "the game exited with $status after Alt+F4"
echo "ok"
