# Installs the Debian packages named in "$@" that are missing; sourced by the
# play and test scripts. Uses sudo when not run as root.
install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
}

# What building and playing the game needs.
PLAY_PACKAGES=(build-essential cmake pkg-config libsdl2-dev libfreetype-dev libfontconfig-dev
               fonts-nanum fonts-nanum-coding libpng-dev libgtest-dev libbenchmark-dev)
# What the tests need on top: the Windows cross-build, the real-window rig,
# clang for the fuzzers and sanitizers.
TEST_PACKAGES=("${PLAY_PACKAGES[@]}" g++-mingw-w64-x86-64 xvfb xdotool imagemagick
               clang-14 libclang-rt-14-dev)
# What the Windows package needs on top: the cross-compiler and zip.
WINDOWS_PACKAGES=("${PLAY_PACKAGES[@]}" g++-mingw-w64-x86-64 zip)
# What the Windows tests need: the cross-compiler, GoogleTest's sources to
# build for it, Wine, an X server with xdotool, xwininfo and ImageMagick, and
# the locale sources for a Korean locale.
WINDOWS_TEST_PACKAGES=("${PLAY_PACKAGES[@]}" g++-mingw-w64-x86-64 googletest wine wine64 xvfb xdotool x11-utils
                       imagemagick locales)
# What the browser build needs on top of playing: Debian's emscripten with the
# node modules its optimizer runs on, apt-get source's unpacker, python3 for
# the server, the embedded font.
WEB_PACKAGES=("${PLAY_PACKAGES[@]}" emscripten node-acorn dpkg-dev python3 fonts-nanum-coding)
# What the browser tests need on top: chromium (npm for playwright-core is
# checked by command, as some builds of node bring their own).
WEB_TEST_PACKAGES=("${WEB_PACKAGES[@]}" chromium)
