# A private X server for the test scripts (sourced). start_xvfb SCREEN starts
# Xvfb with a screen of SCREEN (e.g. 1024x768x24) on a display it picks itself,
# waits until it accepts connections, and sets DISPLAY and XVFB_PID;
# stop_xvfb ends it; window_of and ends_within wait for a program's window and
# for its end. Needs Xvfb and xdotool.
#
# With -displayfd the server takes the first free display and writes its number
# once it listens, so other X servers on the machine cannot race us for a
# number. One that is starting at the same moment can still take the lock of
# the display ours found free, and ours then exits at once: try again, a few
# times. -noreset: without it the server resets when its last client leaves,
# and a program connecting just after the readiness probe has left would find
# no display.
XVFB_PID=""

start_xvfb() {
  local screen="$1" folder display="" attempt
  folder="$(mktemp -d)"
  for attempt in 1 2 3 4 5; do
    : >"$folder/display"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$folder/display" 2>"$folder/err" &
    XVFB_PID=$!
    for _ in $(seq 100); do
      grep -q '^[0-9][0-9]*$' "$folder/display" && break
      kill -0 "$XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    if grep -q '^[0-9][0-9]*$' "$folder/display" && kill -0 "$XVFB_PID" 2>/dev/null; then
      display="$(head -n 1 "$folder/display")"
      break
    fi
    stop_xvfb
    sleep "0.$attempt"
  done
  if [ -z "$display" ]; then
    echo "Xvfb did not start: $(cat "$folder/err")"
    rm -rf "$folder"
    return 1
  fi
  rm -rf "$folder"
  export DISPLAY=":$display"
  unset XAUTHORITY
  for _ in $(seq 100); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "Xvfb on $DISPLAY does not accept connections"
  return 1
}

stop_xvfb() {
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
  fi
  XVFB_PID=""
}

# Prints the oldest visible window of process PID once it has one, within
# SECONDS; fails, printing nothing, when the process ends first or time runs out.
window_of() {
  local pid="$1" seconds="$2" window
  for _ in $(seq $((seconds * 10))); do
    window="$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | sort -n | head -n 1)"
    [ -n "$window" ] && { echo "$window"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Succeeds once process PID has ended, within SECONDS.
ends_within() {
  local pid="$1" seconds="$2"
  for _ in $(seq $((seconds * 10))); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  ! kill -0 "$pid" 2>/dev/null
}
