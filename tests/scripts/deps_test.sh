#!/usr/bin/env bash
# install_missing (scripts/deps.sh) against stubs of id, dpkg-query, sudo and
# apt-get on a PATH of their own, so nothing is installed: root installs the
# missing packages, a user through a willing sudo; without sudo, or with one
# that refuses, one line names the packages and the command for root, exit 1;
# a held dpkg lock makes it say that it waits, and apt-get always gets the
# 5-minute lock timeout. A package named twice is asked for once; apt-get's
# output goes to the log, the terminal gets a line before and one after, or
# the log's last lines when apt-get fails.
# Usage: deps_test.sh SOURCE_DIR
set -u
deps="$1/scripts/deps.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The tools deps.sh uses besides the stubs.
tools="$work/tools"
mkdir "$tools"
for tool in bash grep stat cat mkdir dirname tail; do ln -s "$(command -v "$tool")" "$tools/$tool"; done

# stubs DIR UID SUDO: id answers UID; dpkg-query knows the packages listed in
# $work/installed; apt-get logs its arguments to $work/calls, prints progress
# as the real one does, and fails on a package named "broken"; SUDO is none
# (no sudo at all), yes (runs the command, logging "sudo") or no (refuses).
stubs() {
  local dir="$1"
  mkdir -p "$dir"
  printf '#!/bin/bash\n[ "$1" = -u ] && echo %s\n' "$2" >"$dir/id"
  cat >"$dir/dpkg-query" <<STUB
#!/bin/bash
grep -qx "\${@: -1}" "$work/installed" && printf 'install ok installed' && exit 0
exit 1
STUB
  cat >"$dir/apt-get" <<STUB
#!/bin/bash
echo "apt-get \$*" >>"$work/calls"
echo "Reading package lists..."
case " \$* " in
*" broken "*) echo "E: Unable to locate package broken" >&2; exit 100 ;;
esac
STUB
  case "$3" in
  yes) printf '#!/bin/bash\necho sudo >>"%s/calls"\n[ "$1" = -n ] && shift\n[ "$1" = true ] && exit 0\nexec "$@"\n' "$work" >"$dir/sudo" ;;
  no) printf '#!/bin/bash\necho "sudo: a password is required" >&2\nexit 1\n' >"$dir/sudo" ;;
  esac
  chmod +x "$dir"/*
}

# run NAME UID SUDO LOCKED PACKAGES...: install_missing in a fresh shell;
# sets out (stdout and stderr), status, calls and log (apt-get's output).
run() {
  local name="$1" uid="$2" sudo="$3" locked="$4"
  shift 4
  stubs "$work/$name" "$uid" "$sudo"
  : >"$work/calls"
  local lockfile="$work/$name.lock" fd
  : >"$lockfile"
  # The lock belongs to the file this shell holds open, as dpkg's does.
  exec {fd}>"$lockfile"
  [ "$locked" = locked ] && flock -x "$fd"
  local apt_log="$work/$name.logs/apt.log"
  out="$(PATH="$work/$name:$tools" bash -c \
    '. "$1"; DPKG_LOCK_FILES=("$2"); APT_LOG="$3"; shift 3; install_missing "$@" </dev/null' \
    _ "$deps" "$lockfile" "$apt_log" "$@" 2>&1)"
  status=$?
  calls="$(cat "$work/calls")"
  log="$(cat "$apt_log" 2>/dev/null)"
  exec {fd}>&-
}

printf 'cmake\nzip\n' >"$work/installed"

run nothing-missing 1000 none free cmake zip
[ "$status" -eq 0 ] && [ -z "$out" ] && [ -z "$calls" ] || fail "all installed: status $status, printed '$out', calls '$calls'"

run root 0 none free cmake xvfb fonts-nanum
[ "$status" -eq 0 ] || fail "root: status $status: $out"
[ "$calls" = "apt-get -o DPkg::Lock::Timeout=300 update -q
apt-get -o DPkg::Lock::Timeout=300 install -y -q xvfb fonts-nanum" ] || fail "root ran: $calls"
printf '%s' "$out" | grep -q 'waiting' && fail "root with no lock held said: $out"

run willing-sudo 1000 yes free xvfb
[ "$status" -eq 0 ] || fail "a user with sudo: status $status: $out"
printf '%s\n' "$calls" | grep -qx 'apt-get -o DPkg::Lock::Timeout=300 install -y -q xvfb' &&
  printf '%s\n' "$calls" | grep -qx sudo || fail "a user with sudo ran: $calls"

# A plain user who cannot install: one line with the packages and the command.
for case in "none|su -c 'apt-get install xvfb fonts-nanum'" "no|sudo apt-get install xvfb fonts-nanum"; do
  sudo="${case%%|*}" command="${case#*|}"
  run "sudo-$sudo" 1000 "$sudo" free cmake xvfb fonts-nanum
  [ "$status" -eq 1 ] || fail "sudo $sudo: status $status"
  [ -z "$calls" ] || fail "sudo $sudo: apt-get ran: $calls"
  ours="$(printf '%s\n' "$out" | grep -v '^sudo: ')"
  [ "$(printf '%s\n' "$ours" | grep -c .)" -eq 1 ] || fail "sudo $sudo: printed more than one line: $out"
  printf '%s' "$ours" | grep -qF "$command" || fail "sudo $sudo: the line lacks \"$command\": $out"
  printf '%s' "$ours" | grep -q 'xvfb fonts-nanum' || fail "sudo $sudo: the line does not name the packages: $out"
done

# Each package once, however often the lists name it; apt-get's progress in
# the log, and on the terminal one line naming them and one with the time.
run twice 0 none free xvfb cmake fonts-nanum xvfb fonts-nanum cmake
[ "$status" -eq 0 ] || fail "packages named twice: status $status: $out"
printf '%s\n' "$calls" | grep -qx 'apt-get -o DPkg::Lock::Timeout=300 install -y -q xvfb fonts-nanum' ||
  fail "packages named twice: apt-get ran: $calls"
[ "$(printf '%s\n' "$out" | grep -c .)" -eq 2 ] || fail "the terminal got more than two lines: $out"
printf '%s\n' "$out" | head -n 1 | grep -q '^Installing: xvfb fonts-nanum (' || fail "the first line is not the packages: $out"
printf '%s\n' "$out" | tail -n 1 | grep -qE '^Installed 2 packages in [0-9]+ s\.$' || fail "the last line is not the time: $out"
printf '%s' "$out" | grep -q 'Reading package lists' && fail "apt-get's progress reached the terminal: $out"
[ "$(printf '%s\n' "$log" | grep -c '^Reading package lists')" -eq 2 ] || fail "the log lacks apt-get's progress: '$log'"

for case in "none|su -c 'apt-get install xvfb fonts-nanum'" "no|sudo apt-get install xvfb fonts-nanum"; do
  sudo="${case%%|*}" command="${case#*|}"
  run "twice-sudo-$sudo" 1000 "$sudo" free fonts-nanum xvfb xvfb fonts-nanum cmake fonts-nanum
  printf '%s' "$out" | grep -q "Missing Debian packages: fonts-nanum xvfb;" ||
    fail "sudo $sudo, packages named twice: the line does not name each once: $out"
done

# A failing apt-get: its last lines on the terminal, and the script stops.
run failing 0 none free xvfb broken
[ "$status" -ne 0 ] || fail "a failing apt-get gave status 0"
printf '%s' "$out" | grep -q 'E: Unable to locate package broken' || fail "a failing apt-get's error is not shown: $out"
printf '%s' "$out" | grep -q '^Installed' && fail "a failing apt-get was reported done: $out"

run locked 0 none locked xvfb
[ "$status" -eq 0 ] || fail "a held lock: status $status: $out"
printf '%s' "$out" | grep -q 'waiting for it up to 5 minutes' || fail "a held lock is not mentioned: $out"

[ "$failures" -eq 0 ] && echo ok
[ "$failures" -eq 0 ]
