#!/usr/bin/env bash
# Builds the benchmarks in Release (build-bench) and runs each nine times, on
# a private Xvfb for the sdl frame benchmark: prints the medians, the ratios of the frame work and of CopyBackground to
# the memcpy of one frame, all from this one run, the resident memory of
# a whole headless game, and the real game's processor share and frame
# periods in a window on that Xvfb under 0, 3 and 5 ms of timer slack
# (bench/pacing.sh), and the page's pace in chromium (the web build in
# build-web, bench/pacing.sh --page). Then the sdl frame benchmark's frames again through
# Wine's GDI (cross-built into build-win-bench, on Wine's own Xvfb), with
# the ratio of its whole frame to ours. Extra arguments go to ppiyak_bench,
# e.g. --benchmark_filter=Blit. Writes only into build-bench and
# build-win-bench (which keeps Wine's prefix between runs), and the web build's
# build-web.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
install_missing "${PLAY_PACKAGES[@]}" "${WINDOWS_TEST_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}" jq time xvfb
build=build-bench
jobs="${JOBS:-8}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$jobs" --target ppiyak_bench ppiyakkwang ppiyak_art_files >/dev/null
wine_build=build-win-bench
cmake -S . -B "$wine_build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$wine_build" -j"$jobs" --target ppiyak_frame_timing >/dev/null

# A private X server for the sdl backend's frame: Xvfb picks a free display
# number and writes it to the descriptor it is given.
xvfb_pid=""
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid"' EXIT
display_file="$build/xvfb-display"
rm -f "$display_file"
Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$display_file" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$display_file" ] && break
  sleep 0.1
done
display="$(head -n 1 "$display_file")"
rm -f "$display_file"
[ -n "$display" ] || { echo "Xvfb did not start"; exit 1; }

results="$build/bench.json"
DISPLAY=":$display" "$build/bench/ppiyak_bench" --benchmark_repetitions=9 --benchmark_report_aggregates_only=true \
  --benchmark_out="$results" --benchmark_out_format=json "$@" >/dev/null

# The sdl frame's parts are timed within whole frames: their processor time
# is the counter cpu_us, not the whole frame's cpu_time.
echo "== medians of 9: wall time, CPU time"
jq -r '.benchmarks[] | select(.aggregate_name == "median")
  | "\(.run_name | sub("(/iterations:[0-9]+)?/(real|manual)_time$"; ""))\t\(.real_time * 100 | round / 100) \(.time_unit)\t\(
      if .cpu_us then "\(.cpu_us * 100 | round / 100) us" else "\(.cpu_time * 100 | round / 100) \(.time_unit)" end)"' \
  "$results" | column -t -s $'\t'

echo "== ratios of wall-time medians"
jq -r '
  def us: .real_time * ({"ns": 0.001, "us": 1, "ms": 1000, "s": 1000000}[.time_unit]);
  [.benchmarks[] | select(.aggregate_name == "median") | {key: (.run_name | sub("(/iterations:[0-9]+)?/(real|manual)_time$"; "")), value: us}]
  | from_entries as $m
  | ($m["Memcpy16BitFrame"] // empty) as $floor16 | ($m["Memcpy32BitFrame"] // empty) as $floor32
  | ($m | to_entries[] | select(.key | test("^(FrameWorkAtMobs|CopyBackgroundFrame)"))
     | "\(.key) / memcpy 16-bit\t\(.value / $floor16 * 10 | round / 10)\t/ memcpy 32-bit\t\(.value / $floor32 * 10 | round / 10)")
' "$results" | column -t -s $'\t'

echo "== resident memory of a headless game (an idle player: stage 1 to its end)"
(cd "$build/art" && PPIYAKKWANG_BACKEND=headless /usr/bin/time -v ../app/ppiyakkwang 2>&1 >/dev/null) \
  | sed -n 's/^\s*Maximum resident set size (kbytes): /max RSS kB: /p'

echo "== the game in a window on the X server: processor share and frame periods (stage 1 for 30 s)"
for slack_ms in 0 3 5; do
  DISPLAY=":$display" bash bench/pacing.sh "$PWD/$build/app/ppiyakkwang" "$PWD/$build/art" "$PWD/$build" 30 "$slack_ms"
done

echo "== the page's pace in chromium"
. scripts/web-build.sh
build_web "$jobs" >"$build/web-build.log" 2>&1 || { cat "$build/web-build.log"; exit 1; }
runner="$WEB_BUILD/web-test"
if ! cmp -s tests/web/package-lock.json "$runner/package-lock.json" || [ ! -d "$runner/node_modules/playwright-core" ]; then
  mkdir -p "$runner"
  cp tests/web/package.json tests/web/package-lock.json "$runner/"
  (cd "$runner" && npm ci --no-audit --no-fund --ignore-scripts >/dev/null)
fi
bash bench/pacing.sh --page "$PWD/$WEB_BUILD/game/page" "$PWD/$runner/node_modules"

echo "== the sdl frame's recorded frames through Wine's GDI: medians of 9, wall time"
wine_results="$wine_build/wine-frame.txt"
(
  . tests/windows/wine_session.sh
  wine_session_start "$wine_build" >/dev/null || exit 1
  # A Windows console ends its lines with CR LF.
  "${korean[@]}" wine "$wine_build/bench/windows/ppiyak_frame_timing.exe" "$build/art" | tr -d '\r' >"$wine_results"
) || { echo "the Wine run failed"; exit 1; }
sed 's/^/Wine/' "$wine_results" | column -t -s $'\t'
ours="$(jq -r '.benchmarks[] | select(.aggregate_name == "median" and (.run_name | startswith("SdlWholeFrame/")))
  | .real_time' "$results")"
theirs="$(sed -n 's/^WholeFrame\t\([0-9.]*\) us$/\1/p' "$wine_results")"
if [ -n "$ours" ] && [ -n "$theirs" ]; then
  echo "Wine's whole frame / ours: $(echo "$theirs $ours" | awk '{printf "%.1f", $1 / $2}')"
fi
