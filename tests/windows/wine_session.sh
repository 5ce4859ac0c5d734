# Wine as a Korean Windows on a private Xvfb; sourced by the scripts that run
# Windows programs under Wine.
#   wine_session_start CACHE_FOLDER
# starts the X server, makes (or reuses) the Wine prefix and a Korean locale in
# CACHE_FOLDER, exports DISPLAY and Wine's settings, sets `korean`, the command
# prefix to run wine with, sets the display to 96 DPI and ends the session on
# exit; set_dpi DPI changes that for the programs started after it. A script with more to
# clean up traps EXIT itself once this has returned and calls wine_session_end there.
wine_session_prefix=""
. "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"

wine_session_end() {
  # The prefix's wineserver takes every Windows process of this session with it.
  [ -n "$wine_session_prefix" ] && WINEPREFIX="$wine_session_prefix" wineserver -k 2>/dev/null
  stop_xvfb
  wine_session_prefix=""
}

# The display's DPI as Windows keeps it (HKCU\Control Panel\Desktop LogPixels);
# the session's processes end, so the next program starts with it.
set_dpi() {
  "${korean[@]}" wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 \
    || { echo "FAIL: wine reg failed"; return 1; }
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
}

wine_session_start() {
  local cache tool
  mkdir -p "$1"
  cache="$(realpath "$1")"
  for tool in wine wineserver Xvfb xdotool localedef; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; return 1; }
  done
  trap wine_session_end EXIT

  # The game's texts are CP949, so Wine runs in a Korean locale: one built for
  # this folder, as the system may have none.
  mkdir -p "$cache/locale"
  if [ ! -d "$cache/locale/ko_KR.UTF-8" ]; then
    localedef -i ko_KR -f UTF-8 "$cache/locale/ko_KR.UTF-8" || { echo "FAIL: cannot build the Korean locale"; return 1; }
  fi
  # A command prefix, not a function: a backgrounded wine keeps the pid it is started with.
  korean=(env LOCPATH="$cache/locale" LC_ALL=ko_KR.UTF-8)

  # Glyphs drawn unsmoothed, as our layer draws them.
  cat >"$cache/fonts.conf" <<'CONF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <match target="font"><edit name="antialias" mode="assign"><bool>false</bool></edit></match>
</fontconfig>
CONF
  export FONTCONFIG_FILE="$cache/fonts.conf"
  # No .NET or HTML engine: nothing run here needs them, and without this the
  # first start would stop at a dialog offering to download them.
  export WINEPREFIX="$cache/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  wine_session_prefix="$WINEPREFIX"

  start_xvfb 1024x768x24 || { echo "FAIL: no X server of our own"; return 1; }

  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Making the Wine prefix (once)"
    "${korean[@]}" wineboot -i >/dev/null 2>&1 || { echo "FAIL: wineboot failed"; return 1; }
  fi
  # With no window manager a managed window stalls at DestroyWindow: Wine is
  # told to leave its windows unmanaged.
  "${korean[@]}" wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 \
    || { echo "FAIL: wine reg failed"; return 1; }
  # The game asks for 굴림체, which Windows has and Wine has not: Wine stands in
  # NanumGothicCoding, the font our layer takes for it.
  "${korean[@]}" wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 굴림체 /d NanumGothicCoding /f >/dev/null 2>&1 \
    || { echo "FAIL: wine reg failed"; return 1; }
  # A run stopped half-way may have left another DPI in the kept prefix.
  set_dpi 96 || return 1
}
