#!/usr/bin/env bash
# Makes dist/ppiyakkwang_VERSION_amd64.deb with CPack from the build in
# PACKAGE_BUILD_DIR (build): the game, its art, the launcher, the desktop
# entry and the icon, depending on the shared libraries the game links
# (dpkg-shlibdeps) and the Korean font. Install it with
#   sudo apt-get install ./dist/ppiyakkwang_VERSION_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
install_missing "${PLAY_PACKAGES[@]}" dpkg-dev
build="${PACKAGE_BUILD_DIR:-build}"
jobs="${JOBS:-$(nproc)}"

cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j"$jobs" --target ppiyakkwang ppiyak_art_files ppiyak_icon_files >/dev/null
staging="$build/cpack"
rm -rf "$staging"
if ! log="$(cd "$build" && cpack -G DEB -B "$PWD/cpack" 2>&1)"; then
  printf '%s\n' "$log" >&2
  exit 1
fi
mkdir -p dist
deb="$(find "$staging" -maxdepth 1 -name '*.deb')"
cp "$deb" dist/
echo "dist/$(basename "$deb")"
