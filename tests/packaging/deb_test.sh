#!/usr/bin/env bash
# The Debian package as a player gets it: scripts/package.sh makes the .deb
# from the build in BUILD_DIR; unpacked into a scratch root it holds exactly
# the game, its art, the launcher, the desktop entry and the icons, depends on
# the Korean font and the libraries the game links, and its launcher plays a
# whole headless game from any folder, through a symlink, and with a folder
# of the player's own art.
# Usage: deb_test.sh BUILD_DIR   (run from the source tree's top)
set -u
build="$1"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

deb="$(PACKAGE_BUILD_DIR="$build" bash scripts/package.sh)" || { echo "FAIL: scripts/package.sh failed"; exit 1; }
[ -f "$deb" ] || { echo "FAIL: scripts/package.sh named $deb, which is not there"; exit 1; }
case "$deb" in
dist/ppiyakkwang_*_amd64.deb) ;;
*) fail "the package is named $deb" ;;
esac

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
root="$scratch/root"
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb -x $deb"; exit 1; }

expected="usr/bin/ppiyakkwang
usr/lib/ppiyakkwang/ppiyakkwang
usr/share/applications/ppiyakkwang.desktop
usr/share/icons/hicolor/128x128/apps/ppiyakkwang.png
usr/share/icons/hicolor/256x256/apps/ppiyakkwang.png
usr/share/icons/hicolor/48x48/apps/ppiyakkwang.png
usr/share/ppiyakkwang/back.pcx
usr/share/ppiyakkwang/chicken.ani
usr/share/ppiyakkwang/foot.ani
usr/share/ppiyakkwang/mop.ani"
files="$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)"
[ "$files" = "$(printf '%s\n' "$expected" | LC_ALL=C sort)" ] || fail "the package holds:
$files"
for program in usr/bin/ppiyakkwang usr/lib/ppiyakkwang/ppiyakkwang; do
  [ -x "$root/$program" ] || fail "$program is not executable"
done

depends="$(dpkg-deb -f "$deb" Depends)"
for dependency in fonts-nanum libsdl2-2.0-0 libfreetype6 libfontconfig1 libc6; do
  printf '%s' "$depends" | grep -q "\(^\|, \)$dependency\( \|,\|$\)" || fail "Depends lacks $dependency: $depends"
done

desktop="$root/usr/share/applications/ppiyakkwang.desktop"
for line in 'Type=Application' 'Name=삐약쾅!!' 'Exec=ppiyakkwang' 'Icon=ppiyakkwang' 'Categories=Game;ArcadeGame;'; do
  grep -qxF "$line" "$desktop" || fail "the desktop entry lacks $line"
done
for size in 48 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/ppiyakkwang.png"
  [ "$(identify -format '%w %h' "$icon" 2>&1)" = "$size $size" ] || fail "$icon is not ${size}x$size"
done

# plays LAUNCHER [ART_FOLDER]: a whole headless game, started in a folder
# without art; it must end with status 0 and show no message box (the
# headless backend writes boxes to stderr).
elsewhere="$scratch/elsewhere"
mkdir "$elsewhere"
plays() {
  local errors status
  errors="$(cd "$elsewhere" && PPIYAKKWANG_BACKEND=headless timeout 120 "$@" 2>&1 >/dev/null)"
  status=$?
  [ "$status" -eq 0 ] || fail "$* exited with $status"
  [ -z "$errors" ] || fail "$* printed: $errors"
}
plays "$root/usr/bin/ppiyakkwang"
ln -s "$root/usr/bin/ppiyakkwang" "$scratch/linked"
plays "$scratch/linked"
own="$scratch/own art"
mkdir "$own"
cp "$root"/usr/share/ppiyakkwang/* "$own/"
plays "$root/usr/bin/ppiyakkwang" "$own"

# A player's folder that lacks a file is refused in one line naming it.
rm "$own/mop.ani"
errors="$(cd "$elsewhere" && "$root/usr/bin/ppiyakkwang" "$own" 2>&1 >/dev/null)"
status=$?
[ "$status" -eq 1 ] || fail "a folder without mop.ani gave status $status"
[ "$(printf '%s\n' "$errors" | grep -c .)" -eq 1 ] && printf '%s' "$errors" | grep -q 'mop\.ani' ||
  fail "a folder without mop.ani printed: $errors"

[ "$failures" -eq 0 ] && echo "ok: $deb"
[ "$failures" -eq 0 ]
