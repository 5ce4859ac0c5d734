#!/usr/bin/env bash
# The browser tests: builds the web version into build-web/, checks the C
# library's CP949 conversion and the build's memcmp there, then plays the page in Debian's chromium,
# headless, driven by playwright-core (tests/web/*_test.js); beside them, a
# whole game in the build with emscripten's assertions (tests/web/load_test.js),
# then new games in it (tests/web/new_game_test.js).
# Then the tests that run in every engine (tests/web/engines/*_test.js), in
# chromium, Firefox ESR on an Xvfb (WebGL2) and headless (the 2D canvas), and
# WebKitGTK's MiniBrowser, the engines side by side, after each engine's
# figures one engine at a time; each engine's time goes on the phase's line.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
install_missing "${WEB_TEST_PACKAGES[@]}"
. scripts/web-build.sh
start=$SECONDS
# The machine may be shared: no more than six compilers at once.
jobs="$(nproc)"
[ "$jobs" -gt 6 ] && jobs=6
build_web "$jobs"
build_web_assertions "$jobs"

echo "== CP949 in the browser build's C library, and its memcmp"
node "$WEB_BUILD/game/tests/web/ppiyak_web_cp949_test.js"
node "$WEB_BUILD/game/tests/web/ppiyak_web_memcmp_test.js"

# The drivers at the versions the lockfile pins, outside the source tree.
runner="$WEB_BUILD/web-test"
if ! cmp -s tests/web/package-lock.json "$runner/package-lock.json" ||
   [ ! -d "$runner/node_modules/playwright-core" ] || [ ! -d "$runner/node_modules/puppeteer-core" ] ||
   [ ! -d "$runner/node_modules/selenium-webdriver" ]; then
  mkdir -p "$runner"
  cp tests/web/package.json tests/web/package-lock.json "$runner/"
  (cd "$runner" && npm ci --no-audit --no-fund --ignore-scripts)
fi

work="$(mktemp -d)"
assertions=""
trap '[ -z "$assertions" ] || kill "$assertions" 2>/dev/null; rm -rf "$work"' EXIT
# The native headless build's first frame: the reference for the HUD's text.
(cd "$WEB_BUILD/native/art" && ../tools/autoplayer/ppiyak-shot "$work/native-frame1.png" 1)

export NODE_PATH="$PWD/$runner/node_modules" PPIYAK_HUD_REFERENCE="$work/native-frame1.png"
echo "== the page's first load in chromium"
# First and alone, for the load's figures.
PPIYAK_PAGE="$PWD/$WEB_BUILD/game/page" PPIYAK_WEB_SCREENSHOT="${PPIYAK_WEB_SCREENSHOT:-$work/page.png}" \
  node --test tests/web/load_test.js

# The whole game of the assertions build takes two minutes, mostly idle: it
# plays in a browser of its own while the other tests run; then new games in
# the same page, each a new instance of the module, under the same checks.
PPIYAK_PAGE="$PWD/$WEB_BUILD/game-assert/page" PPIYAK_ASSERTIONS_RUN=1 \
  node --test --test-concurrency=1 tests/web/load_test.js tests/web/new_game_test.js > "$work/assertions.log" 2>&1 &
assertions=$!

echo "== the page in chromium"
others=()
for file in tests/web/*_test.js; do
  [ "$file" = tests/web/load_test.js ] || others+=("$file")
done
PPIYAK_PAGE="$PWD/$WEB_BUILD/game/page" PPIYAK_WEB_SCREENSHOT="${PPIYAK_WEB_SCREENSHOT:-$work/page.png}" \
  node --test --test-concurrency=1 "${others[@]}"

echo "== a whole game and new games in the build with emscripten's assertions"
status=0
wait "$assertions" || status=$?
assertions=""
if [ "$status" -ne 0 ]; then
  cat "$work/assertions.log"
  exit "$status"
fi
grep -E '^# (pass|fail) ' "$work/assertions.log"

page="$PWD/$WEB_BUILD/game/page"
engines=(chromium firefox firefox-2d webkit)
echo "== the figures in each engine, one at a time"
for engine in "${engines[@]}"; do
  if ! PPIYAK_ENGINE="$engine" PPIYAK_PAGE="$page" node --test tests/web/engines/figures_test.js \
       > "$work/figures-$engine.log" 2>&1; then
    cat "$work/figures-$engine.log"
    exit 1
  fi
  grep -o 'figures .*' "$work/figures-$engine.log"
done

echo "== the page in every engine, side by side"
engine_tests=()
for file in tests/web/engines/*_test.js; do
  [ "$file" = tests/web/engines/figures_test.js ] || engine_tests+=("$file")
done
declare -A engine_pid engine_start
for engine in "${engines[@]}"; do
  engine_start[$engine]=$SECONDS
  (
    set +e
    PPIYAK_ENGINE="$engine" PPIYAK_PAGE="$page" PPIYAK_WEB_SCREENSHOT="${PPIYAK_WEB_SCREENSHOT:-$work/page.png}" \
      node --test --test-concurrency=1 "${engine_tests[@]}" > "$work/engine-$engine.log" 2>&1
    echo $? > "$work/engine-$engine.status"
    echo "$((SECONDS - ${engine_start[$engine]}))" > "$work/engine-$engine.seconds"
  ) &
  engine_pid[$engine]=$!
done
status=0
times=()
for engine in "${engines[@]}"; do
  wait "${engine_pid[$engine]}" || true
  seconds="$(cat "$work/engine-$engine.seconds")"
  times+=("$engine $((seconds / 60))m$(printf '%02d' $((seconds % 60)))s")
  if [ "$(cat "$work/engine-$engine.status")" -ne 0 ]; then
    echo "-- $engine failed:"
    cat "$work/engine-$engine.log"
    status=1
  else
    echo "-- $engine: $(grep -E '^# (pass|fail) ' "$work/engine-$engine.log" | tr '\n' ' ')"
  fi
done
echo "web tests: $((SECONDS - start)) s"
echo "note: engines $(IFS=,; echo "${times[*]}" | sed 's/,/, /g')"
exit "$status"
