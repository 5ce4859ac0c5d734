#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private Xvfb of its own (1920x1080x24),
# ended when the command ends; exit 77 (skipped) without Xvfb or xdotool.
# Usage: on_xvfb.sh COMMAND [ARGUMENTS...]
set -u
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
. "$(dirname "$0")/xvfb.sh"
trap stop_xvfb EXIT
start_xvfb 1920x1080x24 || exit 1
if [ -n "${ASAN_OPTIONS:-}" ]; then
  # The X11 libraries SDL loads keep blocks of their own.
  export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi
"$@"
