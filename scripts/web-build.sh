# build_web: builds the browser version into build-web/ (sourced by web.sh and
# web-test.sh). The art and the embedded font's subset are made by a native
# build in build-web/native;
# FreeType comes from Debian's source package, built once with emscripten into
# build-web/freetype; the page ends up in build-web/game/page, and
# build_web_assertions makes it again with emscripten's run-time checks.
# WEB_BUILD names another folder, so that two builds can run side by side.
WEB_BUILD="${WEB_BUILD:-build-web}"
# Debian's emscripten runs its JavaScript optimizer on Debian's node modules.
export NODE_PATH=/usr/share/nodejs
# For FreeType and the game alike: SIMD for the pixel loops, bulk memory so
# that memcpy is one instruction rather than a call out to JavaScript.
WEB_FLAGS="-O3 -DNDEBUG -msimd128 -mbulk-memory"

# "URI suite" of the machine's main Debian archive, from its apt sources
# (one-line or deb822), skipping the -updates and -security suites.
debian_archive() {
  local files=() f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && files+=("$f")
  done
  [ ${#files[@]} -gt 0 ] || return 0
  awk '
    /^[[:space:]]*deb[[:space:]]/ {
      i = 2; if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
      if ($(i + 1) !~ /-/) { print $i, $(i + 1); exit }
    }
    /^URIs:/ { uri = $2 }
    /^Suites:/ { for (j = 2; j <= NF; j++) if ($j !~ /-/) { print uri, $j; exit } }
  ' "${files[@]}" 2>/dev/null
}

# FreeType's source through a sources list of our own, so the machine's apt
# configuration is left as it is; zlib, bzip2, png, harfbuzz and brotli off,
# only the modules of scripts/web-ftmodule.h, built with the page's own
# optimisation. Kept once built, until the flags or the modules change.
build_web_freetype() {
  local root="$PWD/$WEB_BUILD"
  local config
  config="$WEB_FLAGS $(sha256sum < scripts/web-ftmodule.h)"
  [ -f "$root/freetype/lib/libfreetype.a" ] && [ "$(cat "$root/freetype/built-with" 2>/dev/null)" = "$config" ] &&
    return 0
  local archive
  archive="$(debian_archive)"
  [ -n "$archive" ] || { echo "web-build: no Debian archive found in /etc/apt/sources.list*" >&2; return 1; }
  local apt="$root/apt"
  rm -rf "$apt" "$root/freetype-src" "$root/freetype-build"
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/parts" "$root/freetype-src"
  echo "deb-src ${archive% *} ${archive#* } main" > "$apt/sources.list"
  local options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/parts"
                 -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o APT::Sandbox::User=root)
  apt-get -q "${options[@]}" update
  (cd "$root/freetype-src" && apt-get -q "${options[@]}" source freetype)
  local source
  source="$(find "$root/freetype-src" -mindepth 1 -maxdepth 1 -type d -name 'freetype-*' | head -n1)"
  cp scripts/web-ftmodule.h "$source/include/freetype/config/ftmodule.h"
  rm -rf "$root/freetype"
  emcmake cmake -S "$source" -B "$root/freetype-build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="$WEB_FLAGS" -DCMAKE_INSTALL_PREFIX="$root/freetype" -DBUILD_SHARED_LIBS=OFF \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  cmake --build "$root/freetype-build" -j"$1"
  cmake --install "$root/freetype-build"
  echo "$config" > "$root/freetype/built-with"
}

# The game's page into $WEB_BUILD/$1 with $2 parallel jobs, the rest of the
# arguments added to its configuration; the native part and FreeType first.
build_web_game() {
  local folder="$WEB_BUILD/$1" jobs="$2"
  shift 2
  emcmake cmake -S . -B "$folder" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="$WEB_FLAGS" -DCMAKE_C_FLAGS_RELEASE="$WEB_FLAGS" \
    -DCMAKE_EXE_LINKER_FLAGS_RELEASE="$WEB_FLAGS" \
    -DPPIYAK_WEB_FREETYPE="$PWD/$WEB_BUILD/freetype" -DPPIYAK_WEB_ART_DIR="$PWD/$WEB_BUILD/native/art" \
    -DPPIYAK_WEB_FONT="$PWD/$WEB_BUILD/native/web-font/game-text.ttf" \
    -DPPIYAK_WEB_ICON_DIR="$PWD/$WEB_BUILD/native/web-icons" "$@"
  cmake --build "$folder" -j"$jobs"
}

# $1: parallel jobs.
build_web() {
  local jobs="$1"
  cmake -S . -B "$WEB_BUILD/native" -DPPIYAK_TESTS=OFF -DPPIYAK_BENCH=OFF
  cmake --build "$WEB_BUILD/native" -j"$jobs" --target ppiyak_art_files ppiyak_web_font ppiyak_web_icon_files ppiyak-shot
  build_web_freetype "$jobs"
  build_web_game game "$jobs"
}

# The same page with emscripten's run-time assertions on, in
# $WEB_BUILD/game-assert/page, for the browser tests' second run; after
# build_web. $1: parallel jobs.
build_web_assertions() {
  build_web_game game-assert "$1" -DPPIYAK_WEB_ASSERTIONS=ON
}
