#!/usr/bin/env bash
# The Debian package as a packager and a player get it: scripts/package.sh
# makes the .deb from the build in BUILD_DIR; lintian finds no error or
# warning in it, desktop-file-validate and appstreamcli pass its desktop entry
# and metadata; unpacked into a scratch root it holds exactly the game, its
# art, the launcher, the desktop entry, icons, metadata, manual page,
# copyright and changelog, depends on the Korean font and the libraries the
# game links, and its launcher plays a whole headless game from any folder,
# through a symlink, and with a folder of the player's own art. As root it is
# then installed with apt-get, played, purged, and no file of it is left.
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
installed=""
cleanup() {
  # An interrupted cycle takes its package away again.
  [ -n "$installed" ] && apt-get purge -y -q ppiyakkwang >/dev/null 2>&1
  rm -rf "$scratch"
}
trap cleanup EXIT
root="$scratch/root"
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb -x $deb"; exit 1; }

appstream_id=example.c_seed_ca3d5a8e.ppiyakkwang
expected="usr/games/ppiyakkwang
usr/libexec/ppiyakkwang/ppiyakkwang
usr/share/applications/ppiyakkwang.desktop
usr/share/doc/ppiyakkwang/changelog.gz
usr/share/doc/ppiyakkwang/copyright
usr/share/games/ppiyakkwang/back.pcx
usr/share/games/ppiyakkwang/chicken.ani
usr/share/games/ppiyakkwang/foot.ani
usr/share/games/ppiyakkwang/mop.ani
usr/share/icons/hicolor/128x128/apps/ppiyakkwang.png
usr/share/icons/hicolor/256x256/apps/ppiyakkwang.png
usr/share/icons/hicolor/48x48/apps/ppiyakkwang.png
usr/share/man/man6/ppiyakkwang.6.gz
usr/share/metainfo/$appstream_id.metainfo.xml"
files="$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)"
[ "$files" = "$(printf '%s\n' "$expected" | LC_ALL=C sort)" ] || fail "the package holds:
$files"
for program in usr/games/ppiyakkwang usr/libexec/ppiyakkwang/ppiyakkwang; do
  [ -x "$root/$program" ] || fail "$program is not executable"
done

depends="$(dpkg-deb -f "$deb" Depends)"
for dependency in fonts-nanum libsdl2-2.0-0 libfreetype6 libfontconfig1 libc6; do
  printf '%s' "$depends" | grep -q "\(^\|, \)$dependency\( \|,\|$\)" || fail "Depends lacks $dependency: $depends"
done

# Debian's checker: no error or warning, and none of the notes it once gave
# (the compiler's .comment left in, no Keywords, no hardening flags).
lintian_out="$(lintian --info --pedantic --fail-on error,warning "$deb" 2>&1)" || fail "lintian:
$lintian_out"
for tag in binary-has-unneeded-section desktop-entry-lacks-keywords-entry hardening-no-bindnow \
  hardening-no-fortify-functions hardening-no-relro hardening-no-pie; do
  printf '%s\n' "$lintian_out" | grep -q " $tag" && fail "lintian: $(printf '%s\n' "$lintian_out" | grep " $tag")"
done
printf '%s\n' "$lintian_out" | grep -v 'running with root privileges' | grep . | sed 's/^/lintian: /'

desktop="$root/usr/share/applications/ppiyakkwang.desktop"
# It also prints hints without failing: none is wanted.
validation="$(desktop-file-validate "$desktop" 2>&1)" && [ -z "$validation" ] ||
  fail "desktop-file-validate: $validation"
for line in 'Type=Application' 'Name=삐약쾅!!' 'Exec=ppiyakkwang' 'Icon=ppiyakkwang' 'Categories=Game;ArcadeGame;'; do
  grep -qxF "$line" "$desktop" || fail "the desktop entry lacks $line"
done
for key in 'Keywords' 'Keywords\[ko\]'; do
  grep -q "^$key=..*;" "$desktop" || fail "the desktop entry has no $key"
done
for size in 48 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/ppiyakkwang.png"
  [ "$(identify -format '%w %h' "$icon" 2>&1)" = "$size $size" ] || fail "$icon is not ${size}x$size"
done

# The metadata as a software centre reads it, beside the desktop entry and icon.
metainfo="$root/usr/share/metainfo/$appstream_id.metainfo.xml"
validation="$(appstreamcli validate --no-net "$metainfo" 2>&1)" || fail "appstreamcli validate: $validation"
validation="$(appstreamcli validate-tree --no-net "$root" 2>&1)" || fail "appstreamcli validate-tree: $validation"
grep -q "<id>$appstream_id</id>" "$metainfo" || fail "the metainfo's id is not $appstream_id"
grep -q '<launchable type="desktop-id">ppiyakkwang.desktop</launchable>' "$metainfo" ||
  fail "the metainfo does not launch ppiyakkwang.desktop"
for tag in name summary p caption; do
  grep -q "<$tag xml:lang=\"ko\">" "$metainfo" || fail "the metainfo has no Korean <$tag>"
done

# One version everywhere: the package's, the changelog's newest entry, the
# metadata's newest release.
version="$(dpkg-deb -f "$deb" Version)"
changelog_version="$(zcat "$root/usr/share/doc/ppiyakkwang/changelog.gz" | sed -n '1s/^ppiyakkwang (\([^)]*\)).*/\1/p')"
[ "$changelog_version" = "$version" ] || fail "the changelog's newest entry is '$changelog_version', the package $version"
release="$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)"
[ "$release" = "$version" ] || fail "the metainfo's newest release is '$release', the package $version"

# The copyright file carries the licence in LICENSE word for word.
copyright="$root/usr/share/doc/ppiyakkwang/copyright"
licence_text="$(awk '/^License: Expat$/ { text = ""; on = 1; next } on { text = text $0 "\n" } END { printf "%s", text }' \
  "$copyright" | sed 's/^ //; s/^\.$//')"
[ "$licence_text" = "$(tail -n +5 LICENSE)" ] || fail "the copyright file's Expat text is not LICENSE's"
grep -qx "Copyright: $(sed -n 's/^Copyright (c) //p' LICENSE)" "$copyright" || fail "the copyright line is not LICENSE's"

# The manual page names every variable the game reads from its environment.
manual="$(zcat "$root/usr/share/man/man6/ppiyakkwang.6.gz")"
for variable in $(grep -rhoE 'getenv\("PPIYAKKWANG_[A-Z_]+"' platform app | cut -d'"' -f2 | sort -u); do
  printf '%s' "$manual" | grep -q "^\.B $variable$" || fail "the manual page does not describe $variable"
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
plays "$root/usr/games/ppiyakkwang"
ln -s "$root/usr/games/ppiyakkwang" "$scratch/linked"
plays "$scratch/linked"
own="$scratch/own art"
mkdir "$own"
cp "$root"/usr/share/games/ppiyakkwang/* "$own/"
plays "$root/usr/games/ppiyakkwang" "$own"

# A player's folder that lacks a file is refused in one line naming it.
rm "$own/mop.ani"
errors="$(cd "$elsewhere" && "$root/usr/games/ppiyakkwang" "$own" 2>&1 >/dev/null)"
status=$?
[ "$status" -eq 1 ] || fail "a folder without mop.ani gave status $status"
[ "$(printf '%s\n' "$errors" | grep -c .)" -eq 1 ] && printf '%s' "$errors" | grep -q 'mop\.ani' ||
  fail "a folder without mop.ani printed: $errors"

# install_cycle: as root, apt-get installs the package on this machine, the
# installed game plays, apt-get purges it, and nothing it installed is left
# (a folder another package still owns stays). Sets cycle to what was done.
install_cycle() {
  if [ "$(id -u)" -ne 0 ]; then
    cycle="install-play-purge skipped: not root"
    return
  fi
  # Two runs at once would install and purge under each other's feet.
  local lock
  exec {lock}>/run/lock/ppiyakkwang-deb-test.lock
  flock -w 900 "$lock" || { fail "another run held /run/lock/ppiyakkwang-deb-test.lock for 15 minutes"; return; }
  if dpkg-query -W -f='${Status}' ppiyakkwang 2>/dev/null | grep -q ' installed$'; then
    cycle="install-play-purge skipped: ppiyakkwang is installed on this machine and stays"
    return
  fi
  local log="$scratch/apt.log" apt=(apt-get -o DPkg::Lock::Timeout=300 -y -q)
  installed=yes
  DEBIAN_FRONTEND=noninteractive "${apt[@]}" install "./$deb" >"$log" 2>&1 ||
    { fail "apt-get install ./$deb: $(tail -n 20 "$log")"; return; }
  local owned
  owned="$(dpkg-query -L ppiyakkwang)"
  [ "$(dpkg-query -W -f='${Version}' ppiyakkwang)" = "$version" ] || fail "apt-get did not install $version"
  plays /usr/games/ppiyakkwang
  DEBIAN_FRONTEND=noninteractive "${apt[@]}" purge ppiyakkwang >>"$log" 2>&1 ||
    { fail "apt-get purge ppiyakkwang: $(tail -n 20 "$log")"; return; }
  installed=""
  local status
  status="$(dpkg-query -W -f='${Status}' ppiyakkwang 2>/dev/null)"
  case "$status" in
  "" | *" not-installed") ;;
  *) fail "after the purge dpkg has ppiyakkwang as '$status'" ;;
  esac
  local path left=""
  while IFS= read -r path; do
    [ -e "$path" ] || [ -L "$path" ] || continue
    [ -d "$path" ] && dpkg-query -S "$path" >/dev/null 2>&1 && continue
    left="$left $path"
  done <<<"$owned"
  [ -z "$left" ] || fail "the purge left:$left"
  cycle="installed with apt-get, played and purged: $(printf '%s\n' "$owned" | grep -c /) paths, none left"
}
cycle=""
install_cycle
# The cycle's outcome on a line of its own, which a plain user's run needs to see.
echo "note: $cycle"

[ "$failures" -eq 0 ] && echo "ok: $deb ($cycle)"
[ "$failures" -eq 0 ]
