# Installs the Debian packages named in "$@" that are missing, each named
# once; sourced by the play, test and packaging scripts. Not as root it goes
# through sudo; where sudo is missing or refuses, it names the packages and
# the command to run as root in one line and exits with 1. A package manager
# already running holds the dpkg lock: apt-get waits for it up to 5 minutes,
# and we say so. apt-get's own output goes to APT_LOG: the terminal gets one
# line before and one after, or the log's last lines when apt-get fails.

# The locks apt-get and dpkg take; a test points this at files of its own.
DPKG_LOCK_FILES=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock)
# Where apt-get's progress goes, relative to the source tree's top, where the
# scripts run; a test points this at a file of its own.
APT_LOG=build/logs/apt.log

# True when some process holds a lock on one of DPKG_LOCK_FILES: /proc/locks
# names the inode of every locked file, whoever holds it.
dpkg_lock_held() {
  local file inode
  for file in "${DPKG_LOCK_FILES[@]}"; do
    inode="$(stat -c %i "$file" 2>/dev/null)" || continue
    grep -q "^[0-9]*: .* [0-9a-f]*:[0-9a-f]*:$inode " /proc/locks 2>/dev/null && return 0
  done
  return 1
}

install_missing() {
  local missing=() p seen=" "
  for p in "$@"; do
    # The callers' lists overlap (the test command's holds every phase's).
    [[ "$seen" == *" $p "* ]] && continue
    seen="$seen$p "
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    # sudo -n: allowed without a password (or one given lately); on a terminal
    # sudo -v may ask for it.
    if command -v sudo >/dev/null && { sudo -n true 2>/dev/null || { [ -t 0 ] && sudo -v; }; }; then
      sudo=(sudo)
    else
      local command="apt-get install ${missing[*]}"
      if command -v sudo >/dev/null; then command="sudo $command"; else command="su -c '$command'"; fi
      echo "Missing Debian packages: ${missing[*]}; as a plain user this script cannot install them. Run as root: $command" >&2
      exit 1
    fi
  fi
  local lock=(-o DPkg::Lock::Timeout=300) start=$SECONDS
  echo "Installing: ${missing[*]} (apt-get's output in $APT_LOG)"
  if dpkg_lock_held; then
    echo "Another package manager holds the dpkg lock; waiting for it up to 5 minutes."
  fi
  mkdir -p "$(dirname "$APT_LOG")"
  if ! {
    "${sudo[@]}" apt-get "${lock[@]}" update -q &&
      DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${lock[@]}" install -y -q "${missing[@]}"
  } >>"$APT_LOG" 2>&1 </dev/null; then
    echo "apt-get failed; the last lines of $APT_LOG:" >&2
    tail -n 25 "$APT_LOG" >&2
    exit 1
  fi
  echo "Installed ${#missing[@]} packages in $((SECONDS - start)) s."
}

# What building and playing the game needs, its tests and benchmarks built
# alongside. fonts-nanum holds NanumGothicCoding (on Debian 12
# fonts-nanum-coding is only a transitional package for it); libx11-dev lets
# a test read the window back from the X server.
PLAY_PACKAGES=(build-essential cmake pkg-config libsdl2-dev libfreetype-dev libfontconfig-dev
               fonts-nanum libpng-dev libgtest-dev libbenchmark-dev libx11-dev python3-fonttools)
# clang 14 for the fuzzers: its runtimes (libFuzzer, the sanitizers) are a
# package of their own on Debian 12 and Ubuntu 24.04, part of clang-14's
# dependencies on Ubuntu 22.04.
CLANG_PACKAGES=(clang-14)
if apt-cache show libclang-rt-14-dev >/dev/null 2>&1; then CLANG_PACKAGES+=(libclang-rt-14-dev); fi
# What the Windows package needs on top: the cross-compiler (its windres
# compiles the .exe's resources; the play packages build the icon tool for
# them) and zip.
WINDOWS_PACKAGES=("${PLAY_PACKAGES[@]}" g++-mingw-w64-x86-64 zip)
# What the Windows tests need: the cross-compiler, GoogleTest's sources to
# build for it, Wine, an X server with xdotool, xwininfo and ImageMagick, and
# the locale sources for a Korean locale; zip and unzip for the zip's check;
# icoutils (wrestool, icotool) and python3 to read the .exe's resources.
WINDOWS_TEST_PACKAGES=("${PLAY_PACKAGES[@]}" g++-mingw-w64-x86-64 googletest wine wine64 xvfb xdotool x11-utils
                       imagemagick locales zip unzip icoutils python3)
# What the browser build needs on top of playing: Debian's emscripten with the
# node modules its optimizer runs on, apt-get source's unpacker, python3 for
# the server (the embedded font comes with the play packages).
WEB_PACKAGES=("${PLAY_PACKAGES[@]}" emscripten node-acorn dpkg-dev python3)
# What the browser tests need on top: chromium, Firefox ESR, WebKitGTK's
# WebDriver with its MiniBrowser, Xvfb for the two that want a display, and
# npm for their drivers (asked for by command: some builds of node bring
# their own npm, and Debian's npm package would conflict with them).
WEB_TEST_PACKAGES=("${WEB_PACKAGES[@]}" chromium firefox-esr webkit2gtk-driver xvfb)
command -v npm >/dev/null || WEB_TEST_PACKAGES+=(npm)
# What the test command needs, installed before its phases start side by side
# (two installs at once would wait on each other's dpkg lock): the real-window
# rig, clang, dpkg-dev for the Debian package with lintian, desktop-file-utils
# and appstream to check it, and all that the Windows and browser tests need.
TEST_PACKAGES=("${PLAY_PACKAGES[@]}" xvfb xdotool imagemagick "${CLANG_PACKAGES[@]}" dpkg-dev
               lintian desktop-file-utils appstream
               "${WINDOWS_TEST_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}")
