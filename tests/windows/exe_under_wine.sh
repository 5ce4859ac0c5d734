#!/usr/bin/env bash
# The Windows build itself under Wine, on a private Xvfb with no window manager:
# the window titled 삐약쾅!! with a 640x480 client and no strips, the client
# showing back.pcx through the game's palette and the 555 -> 888 rule wherever
# the HUD, the banner, the chicken and the mobs are not; the arrows move the
# chicken, space swings the hammer, a lone Alt or F10 does not freeze the game,
# Alt+F4 ends it with 0; with mop.ani missing its box shows, and once it is
# dismissed the game plays on; with the display at 144 DPI the client is still
# 640x480 and the HUD's pixels are those at 96.
# Usage: exe_under_wine.sh EXE ART_FOLDER ART_TOOL CACHE_FOLDER
# CACHE_FOLDER keeps the Wine prefix and a Korean locale from run to run.
set -u
exe="$(realpath "$1")"
art="$(realpath "$2")"
art_tool="$(realpath "$3")"
. "$(dirname "$0")/wine_session.sh"
for tool in xdotool xwininfo import convert compare; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  wine_session_end
  rm -rf "$work"
}
die() {
  echo "FAIL: $*"
  exit 1
}
step() { echo "-- $* ($SECONDS s)"; }

step "Wine session"
wine_session_start "$4" || exit 1
work="$(mktemp -d)"
trap cleanup EXIT

# What the client should show where nothing is drawn over the background: each
# 6-bit palette colour cut to 5 bits and widened by bit replication. pcx2png
# writes the 6-bit colours widened to 8 bits, v = c6 << 2 | c6 >> 4, whose top
# five bits are c5, so the table is v -> (v & 0xF8) | (v >> 5).
"$art_tool" pcx2png "$art/back.pcx" "$work/back8.png" || die "pcx2png failed"
convert -size 256x1 xc: -fx '(floor(i/8)*8+floor(i/32))/255' "$work/lut.png"
convert "$work/back8.png" -type TrueColor "$work/lut.png" -clut -depth 8 "PNG24:$work/back.png"

# The HUD, the stage banner at its largest, the chicken where it starts, and
# the ground the mobs walk on, painted over in both pictures.
MASKS=(-fill magenta -draw 'rectangle 0,0 419,99' -draw 'rectangle 120,190 559,309'
       -draw 'rectangle 160,190 559,479' -draw 'rectangle 0,300 639,479')
# Rows between the HUD and the mobs' ground: with the banner gone only the
# chicken and its hammer differ from the background there.
BAND=(-crop 640x200+0+100 +repage)

left=0
top=0
# Window $1 as a picture of its client area in $2.
client_shot() {
  import -window "$1" "$work/window.png" 2>/dev/null || return 1
  convert "$work/window.png" -crop "640x480+$left+$top" +repage "$2"
}
# Pixels that differ between two pictures of the same size.
differing() { compare -metric AE "$1" "$2" null: 2>&1; }
# Marks white what differs from the background in $1, in $work/diff.png.
diff_from_background() {
  compare "$1" "$work/back.png" -compose src -highlight-color white -lowlight-color black "$work/diff.png" 2>/dev/null
}
# The box round everything in the band that is not background, as "left top".
drawn_box() {
  diff_from_background "$1"
  convert "$work/diff.png" "${BAND[@]}" -trim -format '%X %Y' info: | tr -d +
}
# The lowest row of column $2 in the band that is not background.
lowest_drawn() {
  diff_from_background "$1"
  convert "$work/diff.png" "${BAND[@]}" -crop "1x200+$2+0" +repage txt:- \
    | awk -F'[,:]' '/#FFFFFF/ { y = $2 } END { print y + 0 }'
}
# White share of the region $2 (WxH+X+Y) of picture $1.
white_share() {
  convert "$1" -crop "$2" +repage -fill black +opaque white -format '%[fx:mean]' info:
}

# Starts the game in folder $1; sets game (the process) and window (its main window).
start_game() {
  cd "$1" || die "no folder $1"
  "${korean[@]}" wine "$exe" >"$work/game.out" 2>&1 &
  game=$!
  cd - >/dev/null
  # The oldest window, before any box the game may open.
  window="$(window_of "$game" 30)" || die "no window appeared: $(cat "$work/game.out")"
}

# Waits until the frames keep changing: two client pictures half a second apart differ.
expect_frames_change() {
  client_shot "$window" "$work/before.png" || die "no screenshot ($1)"
  sleep 0.5
  client_shot "$window" "$work/after.png" || die "no screenshot ($1)"
  [ "$(differing "$work/before.png" "$work/after.png")" != "0" ] || die "the game stands still $1"
}

# Alt+F4 ends the game with exit code 0 within 3 s.
expect_alt_f4_exits() {
  xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool key alt+F4
  ends_within "$game" 3 || die "the game still runs 3 s after Alt+F4"
  wait "$game"
  local status=$?
  game=""
  [ "$status" -eq 0 ] || die "the game exited with $status after Alt+F4"
}

# The window titled 삐약쾅!! and its first frame: a 640x480 client inside the
# frame, the background wherever the masks leave it, no white strip right or
# below; sets left and top, and keeps the client's picture in $1.
expect_first_frame() {
  local title wrong strip
  title="$(xdotool getwindowname "$window")"
  [ "$title" = "삐약쾅!!" ] || die "the window is titled '$title'"
  # Wine draws the frame inside the X window: the side and bottom borders are
  # alike, so a 640x480 client puts the picture at (border, height - 480 - border).
  eval "$(xwininfo -id "$window" | awk '/Width:/ { print "width=" $2 } /Height:/ { print "height=" $2 }')"
  left=$(((width - 640) / 2))
  top=$((height - 480 - left))
  [ "$left" -gt 0 ] && [ "$top" -gt "$left" ] || die "the window is ${width}x$height: too small for a 640x480 client"
  # The first frame replaces the white class background.
  for _ in $(seq 100); do
    client_shot "$window" "$1" && [ "$(convert "$1" -format '%k' info:)" -ge 16 ] && break
    sleep 0.2
  done
  convert "$1" "${MASKS[@]}" "$work/shot-masked.png"
  convert "$work/back.png" "${MASKS[@]}" "$work/back-masked.png"
  wrong="$(differing "$work/shot-masked.png" "$work/back-masked.png")"
  [ "$wrong" = "0" ] || die "$wrong pixels of the ${width}x$height window's picture at ($left, $top) are not the background"
  # The picture ends where the frame begins: no white strip right or below.
  for strip in "1x480+$((left + 640))+$top" "640x1+$left+$((top + 480))"; do
    [ "$(white_share "$work/window.png" "$strip")" = "0" ] || die "a white strip at $strip"
  done
  step "window ${width}x$height, client 640x480 at ($left, $top), background right"
}

step "the game with all its art"
mkdir "$work/full"
cp "$art/chicken.ani" "$art/foot.ani" "$art/mop.ani" "$art/back.pcx" "$work/full/"
start_game "$work/full"
started=$SECONDS
expect_first_frame "$work/first96.png"

# The stage banner runs 100 frames, five seconds at 20 frames a second.
sleep "$((started + 8 - SECONDS > 0 ? started + 8 - SECONDS : 0))"
xdotool windowfocus --sync "$window" 2>/dev/null
# hold KEY SECONDS: the chicken moves 5 pixels a frame, 20 frames a second.
hold() {
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
  sleep 0.2
}
# The body bobs and its frames differ by a few pixels at their edges.
near() { [ "$1" -ge "$(($2 - 4))" ] && [ "$1" -le "$(($2 + 4))" ]; }
client_shot "$window" "$work/idle.png" || die "no screenshot"
read -r x0 y0 <<<"$(drawn_box "$work/idle.png")"
hold Right 0.5
client_shot "$window" "$work/moved.png" || die "no screenshot"
read -r x1 y1 <<<"$(drawn_box "$work/moved.png")"
[ "$x1" -ge "$((x0 + 15))" ] && near "$y1" "$y0" || die "Right moved the chicken from ($x0, $y0) to ($x1, $y1)"
hold Up 0.5
client_shot "$window" "$work/up.png" || die "no screenshot"
read -r x2 y2 <<<"$(drawn_box "$work/up.png")"
[ "$y2" -le "$((y1 - 15))" ] && near "$x2" "$x1" || die "Up moved the chicken from ($x1, $y1) to ($x2, $y2)"
# A column through the hammer's shaft, well right of the body: the swung
# hammer's shaft crosses it far lower than the resting one's.
shaft=$((x2 + 170))
rest="$(lowest_drawn "$work/up.png" "$shaft")"
xdotool keydown space
sleep 0.3
client_shot "$window" "$work/swing.png" || die "no screenshot"
xdotool keyup space
swung="$(lowest_drawn "$work/swing.png" "$shaft")"
[ "$swung" -ge "$((rest + 25))" ] || die "space did not swing the hammer: the shaft at column $shaft ends at row $rest, then $swung"
step "arrows and space"

for key in alt F10; do
  xdotool key "$key"
  sleep 0.3
  expect_frames_change "after a lone $key"
done
step "lone Alt and F10"
expect_alt_f4_exits
step "Alt+F4"

step "the game without mop.ani"
mkdir "$work/no-mob"
cp "$art/chicken.ani" "$art/foot.ani" "$art/back.pcx" "$work/no-mob/"
start_game "$work/no-mob"
box=""
for _ in $(seq 100); do
  for candidate in $(xdotool search --onlyvisible --pid "$game" 2>/dev/null); do
    [ "$candidate" != "$window" ] && box="$candidate"
  done
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || die "no message box for the missing mop.ani"
caption="$(xdotool getwindowname "$box")"
[ "$caption" = "개쇅" ] || die "the box is captioned '$caption'"
xdotool windowfocus --sync "$box" 2>/dev/null
xdotool key Return
for _ in $(seq 50); do
  xdotool search --onlyvisible --pid "$game" 2>/dev/null | grep -qx "$box" || break
  sleep 0.1
done
xdotool search --onlyvisible --pid "$game" 2>/dev/null | grep -qx "$box" && die "Return did not dismiss the box"
expect_frames_change "after the box"
expect_alt_f4_exits
step "box dismissed, game played on, Alt+F4"

# The display at 150 %: the game declares itself DPI-unaware, so it keeps its
# 640x480 client and draws the same pixels; the HUD in the first frames
# (score, kills, stage and combos at their start values) is compared with the
# one at 96 DPI, the seconds' digits left out.
step "the game at 144 DPI"
top96=$top
set_dpi 144
start_game "$work/full"
expect_first_frame "$work/first144.png"
# Wine's caption grows with the DPI: the setting took.
[ "$top" -gt "$top96" ] || die "the caption is $top pixels high at 144 DPI, as at 96: the DPI did not change"
HUD=(-crop 420x96+0+0 +repage -fill magenta -draw 'rectangle 190,0 239,23')
convert "$work/first96.png" "${HUD[@]}" "$work/hud96.png"
convert "$work/first144.png" "${HUD[@]}" "$work/hud144.png"
wrong="$(differing "$work/hud96.png" "$work/hud144.png")"
[ "$wrong" = "0" ] || die "$wrong pixels of the HUD differ between 96 and 144 DPI"
expect_alt_f4_exits
set_dpi 96
step "client 640x480 and the HUD's pixels as at 96 DPI, Alt+F4"
echo "ok"
