#!/usr/bin/env bash
# The game's processor use and frame pacing in a real window: plays stage 1
# (nobody at the keys) on the sdl backend's x11 driver on the X server in
# DISPLAY, and over SECONDS (30 by default, after 3 s of start-up) prints the
# process's processor time as a share of one core (/proc/PID/stat) and the
# median and 99th percentile of the frame periods, taken from the times of the
# frames' own presents (PPIYAKKWANG_FRAME_LOG), and the frames a second.
# SLACK_MS (0 by default: the system's own) is the timer slack given to the
# game's thread as soon as it runs (/proc/PID/timerslack_ns: its timers may
# wake that much late, as on a laptop saving power or in a virtual machine).
# With --page: the page's pace in Debian's chromium, headless, from
# tests/web/pacing_test.js (the frames in each second after a 3 s spell of a
# busy main thread, the frames a second and the main thread's busy share with
# every timer 8 ms late and on time), on the built page in PAGE_FOLDER with
# playwright-core in NODE_MODULES.
# Run by scripts/bench.sh.
# Usage: pacing.sh GAME ART_FOLDER WORK_FOLDER [SECONDS [SLACK_MS]]
#        pacing.sh --page PAGE_FOLDER NODE_MODULES
set -euo pipefail
if [ "$1" = --page ]; then
  output="$(PPIYAK_PAGE="$2" NODE_PATH="$3" node --test "$(dirname "$0")/../tests/web/pacing_test.js" 2>&1)" || {
    echo "$output"
    exit 1
  }
  echo "$output" | sed -n 's/^# pacing: //p'
  exit 0
fi
game="$1"
art="$2"
work="$3"
seconds="${4:-30}"
slack_ms="${5:-0}"
[ -n "${DISPLAY:-}" ] || { echo "pacing.sh: no DISPLAY"; exit 1; }
log="$work/frame-times.log"
rm -f "$log"

(cd "$art" && SDL_VIDEODRIVER=x11 PPIYAKKWANG_BACKEND=sdl PPIYAKKWANG_SCALE=1 PPIYAKKWANG_FRAME_LOG="$log" \
  exec "$game" >/dev/null 2>"$work/pacing-game.err") &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

# Processor ticks (user + system) of the game so far; the fields after the
# command's closing parenthesis, so a name with blanks cannot shift them.
ticks() { sed 's/.*) //' "/proc/$pid/stat" | awk '{print $12 + $13}'; }
now() { date +%s.%N; }
frames() { [ -f "$log" ] && wc -l <"$log" || echo 0; }

for _ in $(seq 100); do
  [ "$(frames)" -gt 0 ] && break
  kill -0 "$pid" 2>/dev/null || { echo "the game ended: $(cat "$work/pacing-game.err")"; exit 1; }
  sleep 0.1
done
# The game's thread is the process's first; writing 0 gives it the default.
if ! echo "$((slack_ms * 1000000))" >"/proc/$pid/timerslack_ns" 2>/dev/null; then
  echo "timer slack: /proc/$pid/timerslack_ns is not writable here; measured with the system's own"
  slack_ms=0
fi
sleep 3
start_ticks="$(ticks)"
start_time="$(now)"
start_frame="$(frames)"
sleep "$seconds"
end_ticks="$(ticks)"
end_time="$(now)"
end_frame="$(frames)"
kill "$pid"
wait "$pid" 2>/dev/null || true
trap - EXIT

# The periods between the presents of the measured frames, in milliseconds.
sed -n "$((start_frame + 1)),${end_frame}p" "$log" \
  | awk 'NR > 1 { printf "%.3f\n", ($1 - last) / 1000 } { last = $1 }' | sort -n >"$work/frame-periods.txt"
count="$(wc -l <"$work/frame-periods.txt")"
[ "$count" -gt 0 ] || { echo "no frames were presented"; exit 1; }
awk -v n="$((end_frame - start_frame))" -v w0="$start_time" -v w1="$end_time" -v slack="$slack_ms" \
  'BEGIN { printf "timer slack %d ms: %.2f frames a second\n", slack, n / (w1 - w0) }'
hz="$(getconf CLK_TCK)"
awk -v t0="$start_ticks" -v t1="$end_ticks" -v w0="$start_time" -v w1="$end_time" -v hz="$hz" -v s="$seconds" \
  'BEGIN { printf "processor share of one core over %d s: %.2f %%\n", s, (t1 - t0) / hz / (w1 - w0) * 100 }'
at_rank() { sed -n "$1p" "$work/frame-periods.txt"; }
median="$(at_rank $(((count + 1) / 2)))"
p99="$(at_rank $(((count * 99 + 99) / 100)))"
echo "frame period over $count frames: median $median ms, 99th percentile $p99 ms, longest $(at_rank "$count") ms"
