#!/usr/bin/env bash
# `cmake --install` of a build into prefixes chosen only then, as the README
# suggests for ~/.local, each in a folder made for this run: the manual page
# names the art under the prefix it went to (the four files are there), and
# no other folder; with DESTDIR the files land under it and the page names
# the prefix alone, as a package's staging needs.
# Usage: install_prefix_test.sh BUILD_DIR
set -u
build="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# checks CASE PREFIX DESTDIR: installs, then reads the manual page.
checks() {
  local name="$1" prefix="$2" destdir="$3" root manual paths path art
  if ! DESTDIR="$destdir" cmake --install "$build" --prefix "$prefix" >"$scratch/$name.log" 2>&1; then
    fail "$name: cmake --install failed: $(cat "$scratch/$name.log")"
    return
  fi
  root="$destdir$prefix"
  manual="$(zcat "$root/share/man/man6/ppiyakkwang.6.gz")" || { fail "$name: no manual page under $root"; return; }
  # Every absolute path the page names, in .I, .IR and .TQ lines alike.
  paths="$(printf '%s\n' "$manual" | grep -oE '(^|[[:space:]])/[^[:space:]]+' | sed 's/^[[:space:]]*//; s/[,.;]*$//' | sort -u)"
  [ -n "$paths" ] || fail "$name: the manual page names no path"
  for path in $paths; do
    case "$path" in
    "$prefix"/*) [ -e "$destdir$path" ] || fail "$name: the manual page names $path, which was not installed" ;;
    *) fail "$name: the manual page names $path, outside the prefix $prefix" ;;
    esac
  done
  for art in chicken.ani foot.ani mop.ani back.pcx; do
    printf '%s\n' "$paths" | grep -q "^$prefix/.*/$art$" || fail "$name: the manual page does not name $art under $prefix"
  done
}

checks home "$scratch/home/.local" ""
checks staged /opt/ppiyak "$scratch/stage"
[ "$failures" -eq 0 ] || exit 1
echo "PASS: the manual page names the prefix each install went to"
