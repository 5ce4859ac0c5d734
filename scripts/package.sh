#!/usr/bin/env bash
# Makes dist/ppiyakkwang_VERSION_amd64.deb with CPack from a build of its own
# in PACKAGE_BUILD_DIR (build-deb), compiled with Debian's hardening flags as
# dpkg-buildflags gives them: the game in /usr/games, its art in
# /usr/share/games/ppiyakkwang, the desktop entry, icon, AppStream metadata,
# manual page, copyright and changelog, depending on the shared libraries the
# game links (dpkg-shlibdeps) and the Korean font. Install it with
#   sudo apt-get install ./dist/ppiyakkwang_VERSION_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
install_missing "${PLAY_PACKAGES[@]}" dpkg-dev
build="${PACKAGE_BUILD_DIR:-build-deb}"
jobs="${JOBS:-$(nproc)}"

# PIE, -fstack-protector-strong, -D_FORTIFY_SOURCE=2, relro and bindnow; the
# build type None adds nothing to them, as Debian's own CMake builds do.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags="$(dpkg-buildflags --get CPPFLAGS)"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr -DPPIYAK_GAMES_DIRS=ON \
  -DPPIYAK_TESTS=OFF -DPPIYAK_BENCH=OFF \
  -DCMAKE_C_FLAGS="$cppflags $(dpkg-buildflags --get CFLAGS)" \
  -DCMAKE_CXX_FLAGS="$cppflags $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" -j"$jobs" --target ppiyakkwang ppiyak_art_files ppiyak_icon_files ppiyak_package_docs >/dev/null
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
