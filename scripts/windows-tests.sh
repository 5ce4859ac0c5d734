#!/usr/bin/env bash
# The tests shared with our layer, cross-built for Windows (build-win-tests/)
# and run under Wine on a private Xvfb; prints each binary's summary and exits
# non-zero on any failure. Wine's prefix lives in the build folder; Wine runs
# as a Korean Windows, leaves windows unmanaged (there is no window manager),
# draws glyphs unsmoothed and takes NanumGothicCoding for 굴림체, as our
# layer does.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
install_missing "${WINE_TEST_PACKAGES[@]}"
jobs="$(nproc)"
build="$PWD/build-win-tests"

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DPPIYAK_WIN32_TESTS=ON >/dev/null
cmake --build "$build" -j"$jobs" --target ppiyak_win32_tests

cat >"$build/fonts.conf" <<'CONF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <match target="font"><edit name="antialias" mode="assign"><bool>false</bool></edit></match>
</fontconfig>
CONF
export FONTCONFIG_FILE="$build/fonts.conf"
# No .NET or HTML engine: the tests need neither, and Wine would offer to fetch them.
export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The X server and the prefix's wineserver are this run's own; both go at the end.
xvfb=""
work="$(mktemp -d)"
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }
export DISPLAY=":$(cat "$work/display")"

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Making the Wine prefix (once)"
  wineboot -i >/dev/null 2>&1
fi
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
# The game asks for 굴림체, which Windows has and Wine has not: Wine stands in
# NanumGothicCoding, the font our layer takes for it.
# (Read as UTF-8: Wine reads its arguments in the shell's own character set.)
env LC_ALL=C.UTF-8 wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 굴림체 /d NanumGothicCoding /f \
  >/dev/null 2>&1

status=0
for test in "$build"/win32-tests/*.exe; do
  name="$(basename "$test" .exe)"
  # Wine as a Korean Windows, code page 949, so the game's CP949 font name
  # reads as Korean (env: the system need not have that locale, Wine has it).
  # A hang (a message box nobody closes) fails after five minutes.
  if (cd "$work" && timeout 300 env LC_ALL=ko_KR.UTF-8 wine "$test" --gtest_brief=1 >"$work/$name.log" 2>&1); then
    echo "$name: $(grep -E '^\[  PASSED  \]' "$work/$name.log")"
  else
    status=1
    echo "$name: FAILED"
    cat "$work/$name.log"
  fi
done
exit "$status"
