# The phase runner of scripts/test.sh. A phase is one line:
#   phase NAME [after=OTHER[,OTHER...]] COMMAND [ARGS...]
# run_phases then starts every phase as soon as the phases it comes after have
# passed, side by side with the others, each with its full output in
# build/logs/NAME.log. It prints a line when a phase ends (with its time, its
# last "note: " line, and a failed phase's output without the noise of passing
# tests and build progress), a line of what is running and what has finished at least every
# 10 s, and at the end "N passed, N failed" alone on its line: the CTest tests
# of each phase that ran CTest, and one for each other phase. Returns 1 when
# anything failed or could not run.

PHASES=()
declare -A PHASE_COMMAND PHASE_AFTER PHASE_STATE PHASE_PID PHASE_START
PHASE_LOGS=build/logs
PROGRESS_SECONDS=10

phase() {
  local name="$1"
  shift
  local after=""
  if [[ "${1:-}" == after=* ]]; then
    after="${1#after=}"
    shift
  fi
  PHASES+=("$name")
  PHASE_AFTER[$name]="${after//,/ }"
  PHASE_COMMAND[$name]="$(printf '%q ' "$@")"
  PHASE_STATE[$name]=waiting
}

# 75 -> 1m15s
duration() {
  if [ "$1" -ge 60 ]; then printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); else printf '%ds' "$1"; fi
}

# "PASSED FAILED" of the CTest runs in a log, or nothing when it holds none.
ctest_counts() {
  sed -n 's/.*tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\1 \2/p' "$1" |
    awk '{ failed += $1; all += $2; n++ } END { if (n) print all - failed, failed }'
}

# What a running phase is doing, from its log: CTest's count, else a build's
# percentage while it builds, else its last line.
phase_hint() {
  local log="$1" hint last
  hint="$(grep -aoE '^ *[0-9]+/[0-9]+ Test' "$log" | tail -n 1 | tr -s ' ' | sed 's/^ //; s/ Test$//')"
  [ -n "$hint" ] && { echo "tests $hint"; return; }
  last="$(tail -n 1 "$log" | tr -d '\r')"
  hint="$(printf '%s' "$last" | grep -aoE '^\[ *[0-9]+%\]' | tr -d '[] ')"
  [ -n "$hint" ] && { echo "$hint built"; return; }
  printf '%s\n' "$last" | cut -c 1-60
}

# A failed phase's output: CTest's passing tests and the build's progress
# lines left out, the rest in full.
show_failure() {
  grep -avE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec$|^ +Start +[0-9]+: |^\[ *[0-9]+%\] (Building|Linking|Built target|Generating|Painting|Drawing)|^(Scanning|Consolidate compiler)' \
    "$1" | sed 's/^/    /'
}

start_phase() {
  local name="$1"
  PHASE_START[$name]=$SECONDS
  PHASE_STATE[$name]=running
  # The command runs with -e in a subshell of its own, whose status is kept.
  # Job control is on only while the phase starts: the phase gets a process
  # group of its own (an interrupted run stops it whole), and the shell prints
  # no job notices.
  set -m
  (
    set +e
    (set -e; eval "${PHASE_COMMAND[$name]}") </dev/null >"$PHASE_LOGS/$name.log" 2>&1
    echo $? >"$PHASE_LOGS/$name.status"
  ) &
  PHASE_PID[$name]=$!
  set +m
}

# Sets the phase's state from its status file and prints its line.
finish_phase() {
  local name="$1" status counts passed failed line note
  status="$(cat "$PHASE_LOGS/$name.status")"
  rm -f "$PHASE_LOGS/$name.status"
  counts="$(ctest_counts "$PHASE_LOGS/$name.log")"
  if [ -n "$counts" ]; then
    read -r passed failed <<<"$counts"
    # A phase that failed after its tests passed counts once more.
    [ "$status" -ne 0 ] && [ "$failed" -eq 0 ] && failed=1
  elif [ "$status" -eq 0 ]; then
    passed=1 failed=0
  else
    passed=0 failed=1
  fi
  TOTAL_PASSED=$((TOTAL_PASSED + passed))
  TOTAL_FAILED=$((TOTAL_FAILED + failed))
  line="$(printf '%-16s %7s' "$name" "$(duration $((SECONDS - PHASE_START[$name])))")"
  [ -n "$counts" ] && line="$line  ($passed passed, $failed failed)"
  # A phase says what it left out or found on a line of its own, "note: ...";
  # the last such line goes on the phase's line.
  note="$(sed -n 's/^note: //p' "$PHASE_LOGS/$name.log" | tail -n 1)"
  [ -n "$note" ] && line="$line  $note"
  if [ "$status" -eq 0 ]; then
    PHASE_STATE[$name]=passed
    echo "passed  $line"
  else
    PHASE_STATE[$name]=failed
    echo "FAILED  $line  exit status $status; full log: $PHASE_LOGS/$name.log"
    show_failure "$PHASE_LOGS/$name.log"
  fi
}

progress_line() {
  local name hint running="" finished=""
  for name in "${PHASES[@]}"; do
    case "${PHASE_STATE[$name]}" in
    running)
      hint="$(phase_hint "$PHASE_LOGS/$name.log")"
      running="$running${running:+; }$name $(duration $((SECONDS - PHASE_START[$name])))${hint:+, $hint}"
      ;;
    passed | failed | skipped) finished="$finished${finished:+, }$name" ;;
    esac
  done
  echo "[$(duration $((SECONDS - RUN_START)))] running: $running | finished: ${finished:-none}"
}

stop_phases() {
  local name
  for name in "${PHASES[@]}"; do
    [ "${PHASE_STATE[$name]}" = running ] && kill -- -"${PHASE_PID[$name]}" 2>/dev/null
  done
}

run_phases() {
  TOTAL_PASSED=0
  TOTAL_FAILED=0
  RUN_START=$SECONDS
  local name dep blocked pending next_progress=$((SECONDS + PROGRESS_SECONDS)) events
  mkdir -p "$PHASE_LOGS"
  # Only the phases' own logs: others (apt-get's, written before the phases
  # start) stay.
  for name in "${PHASES[@]}"; do rm -f "$PHASE_LOGS/$name.log" "$PHASE_LOGS/$name.status"; done
  trap 'stop_phases; exit 130' INT TERM
  echo "== ${#PHASES[@]} phases, side by side where they can; full logs in $PHASE_LOGS/"
  while :; do
    pending=0
    events=0
    for name in "${PHASES[@]}"; do
      case "${PHASE_STATE[$name]}" in
      waiting)
        blocked=""
        for dep in ${PHASE_AFTER[$name]}; do
          case "${PHASE_STATE[$dep]:-}" in
          passed) ;;
          failed | skipped) blocked="$dep failed" ;;
          "") blocked="no phase $dep" ;;
          *) blocked="${blocked:-wait}" ;;
          esac
        done
        if [ -z "$blocked" ]; then
          start_phase "$name"
          pending=1
        elif [ "$blocked" = wait ]; then
          pending=1
        else
          PHASE_STATE[$name]=skipped
          TOTAL_FAILED=$((TOTAL_FAILED + 1))
          echo "SKIPPED $(printf '%-16s' "$name") not run: $blocked"
          events=1
        fi
        ;;
      running)
        pending=1
        if [ -f "$PHASE_LOGS/$name.status" ]; then
          wait "${PHASE_PID[$name]}" 2>/dev/null
          finish_phase "$name"
          events=1
        fi
        ;;
      esac
    done
    [ "$pending" -eq 0 ] && break
    if [ "$events" -eq 1 ]; then
      next_progress=$((SECONDS + PROGRESS_SECONDS))
    elif [ "$SECONDS" -ge "$next_progress" ]; then
      progress_line
      next_progress=$((SECONDS + PROGRESS_SECONDS))
    fi
    sleep 1
  done
  trap - INT TERM
  echo "== all phases: $(duration $((SECONDS - RUN_START)))"
  echo "$TOTAL_PASSED passed, $TOTAL_FAILED failed"
  [ "$TOTAL_FAILED" -eq 0 ]
}
