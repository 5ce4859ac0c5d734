#!/usr/bin/env bash
# The .exe's resources, as files and as Windows reads them: the icon group
# holds the chick at 16, 24, 32, 48, 64 and 256 pixels (icotool), pixel for
# pixel the Linux icon at the sizes both have, and resources_check.py holds
# the icon's, the version resource's and the manifest's entries to their
# table; then, under Wine, our probe (resource_probe.c, cross-built here)
# finds the icon with ExtractIconExW and the version and names with
# GetFileVersionInfoW.
# Usage: resources_test.sh EXE ICON_DIR CACHE_FOLDER   (from the source tree's top)
# ICON_DIR is a native build's icon tree (build/icons); CACHE_FOLDER keeps the
# Wine prefix and a Korean locale from run to run.
set -u
exe="$(realpath "$1")"
icons="$2"
here="$(dirname "$0")"
. "$here/wine_session.sh"
for tool in wrestool icotool convert python3 x86_64-w64-mingw32-gcc; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
version="$(sed -n 's/^project(ppiyakkwang VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
[ -n "$version" ] || { echo "FAIL: no project version in CMakeLists.txt"; exit 1; }

work="$(mktemp -d)"
cleanup() {
  wine_session_end
  rm -rf "$work"
}
trap cleanup EXIT

# Resource types: 14 an icon group (written out as an .ico), 16 the version, 24 the manifest.
wrestool -x --type=14 -o "$work/icon.ico" "$exe" 2>/dev/null
wrestool -x --raw --type=16 -o "$work/version.bin" "$exe" 2>/dev/null
wrestool -x --raw --type=24 -o "$work/manifest.xml" "$exe" 2>/dev/null
for resource in icon.ico version.bin manifest.xml; do
  [ -s "$work/$resource" ] || fail "the .exe has no resource for $resource"
done
[ "$failures" -eq 0 ] || exit 1
sizes="$(icotool -l "$work/icon.ico" | sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\) --bit-depth=\([0-9]*\).*/\1x\2x\3/p' | tr '\n' ' ')"
[ "$sizes" = "16x16x32 24x24x32 32x32x32 48x48x32 64x64x32 256x256x32 " ] || fail "the icon group holds: $sizes"
icotool -x -o "$work" "$work/icon.ico"
for side in 48 256; do
  convert "$work"/icon_*_${side}x${side}x32.png "RGBA:$work/windows.rgba" &&
    convert "$icons/${side}x$side/apps/ppiyakkwang.png" "RGBA:$work/linux.rgba" &&
    cmp -s "$work/windows.rgba" "$work/linux.rgba" || fail "the ${side}-pixel icon is not the Linux icon's picture"
done
python3 "$here/resources_check.py" "$work/icon.ico" "$work/version.bin" "$work/manifest.xml" "$version" ||
  failures=$((failures + 1))

x86_64-w64-mingw32-gcc -std=c11 -Wall -Wextra -Werror -municode -O2 -o "$work/resource_probe.exe" \
  "$here/resource_probe.c" -lversion -lshell32 -lgdi32 || { echo "FAIL: the probe does not build"; exit 1; }
wine_session_start "$3" || exit 1
"${korean[@]}" wine "$work/resource_probe.exe" "$(winepath -w "$exe")" >"$work/probe.crlf" 2>"$work/probe.err" ||
  fail "the probe failed: $(cat "$work/probe.crlf" "$work/probe.err")"
# Its standard output is a Windows text stream.
tr -d '\r' <"$work/probe.crlf" >"$work/probe.out"
# What Windows answers, line for line.
PROBE_LINES=(
  "icons 1"
  "large 32x32"
  "version $version.0"
  "ProductName 041204B0 삐약쾅!!"
  "ProductName 040904B0 Ppiyakkwang (삐약쾅!!)"
  "LegalCopyright 041204B0 Copyright © 2026 ppiyakkwang developers"
)
missing=0
for line in "${PROBE_LINES[@]}"; do
  grep -qxF "$line" "$work/probe.out" || { fail "the probe did not print '$line'"; missing=1; }
done
[ "$missing" -eq 0 ] || { echo "The probe printed:"; cat "$work/probe.out"; }

[ "$failures" -eq 0 ] && echo "ok: the icon, the version and the manifest"
[ "$failures" -eq 0 ]
