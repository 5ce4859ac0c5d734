#!/usr/bin/env bash
# The Windows zip as a player unpacks it: one folder with exactly the .exe,
# the four art files, the game's licence, the README and the notices of the
# runtime linked into the .exe; the texts with CRLF line ends for Notepad,
# the licence word for word the source tree's, the README marked as UTF-8.
# Usage: zip_test.sh ZIP   (run from the source tree's top)
set -u
zip="$1"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

expected="ppiyakkwang/
ppiyakkwang/LICENSE.txt
ppiyakkwang/README.txt
ppiyakkwang/THIRD-PARTY-NOTICES.txt
ppiyakkwang/back.pcx
ppiyakkwang/chicken.ani
ppiyakkwang/foot.ani
ppiyakkwang/mop.ani
ppiyakkwang/ppiyakkwang.exe"
listed="$(unzip -Z1 "$zip" | LC_ALL=C sort)" || { echo "FAIL: unzip cannot read $zip"; exit 1; }
[ "$listed" = "$(printf '%s\n' "$expected" | LC_ALL=C sort)" ] || fail "the zip holds:
$listed"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
unzip -q "$zip" -d "$scratch" || { echo "FAIL: unzip $zip"; exit 1; }
folder="$scratch/ppiyakkwang"

for text in LICENSE.txt README.txt THIRD-PARTY-NOTICES.txt; do
  lines="$(wc -l <"$folder/$text")"
  crlf="$(grep -c $'\r$' "$folder/$text")"
  [ "$lines" -gt 0 ] && [ "$crlf" -eq "$lines" ] || fail "$text: $crlf of $lines lines end in CRLF"
done
tr -d '\r' <"$folder/LICENSE.txt" | cmp -s - LICENSE || fail "LICENSE.txt is not the source tree's LICENSE"
[ "$(head -c 3 "$folder/README.txt" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "README.txt has no UTF-8 mark"
# The README says how to start the game and names its keys, in both languages.
for word in ppiyakkwang.exe 스페이스 화살표 space 'arrow keys' Alt+F4; do
  grep -qF "$word" "$folder/README.txt" || fail "README.txt does not mention $word"
done
# The .exe holds winpthreads and the MinGW-w64 runtime (linked statically):
# their licences ask for their notices beside it.
for notice in 'Zope|ZPL|Redistributions in binary form must reproduce the accompanying' \
  'Lockless Inc.' 'Lucent Technologies' 'David M. Gay' 'Permission is hereby granted, free of charge'; do
  grep -qE "$notice" "$folder/THIRD-PARTY-NOTICES.txt" || fail "THIRD-PARTY-NOTICES.txt lacks '$notice'"
done
file "$folder/ppiyakkwang.exe" | grep -q 'PE32+ executable (GUI) x86-64' ||
  fail "ppiyakkwang.exe is $(file -b "$folder/ppiyakkwang.exe")"
x86_64-w64-mingw32-objdump -p "$folder/ppiyakkwang.exe" | grep -i 'DLL Name' | grep -qiE 'libwinpthread|libstdc|libgcc' &&
  fail "ppiyakkwang.exe needs a runtime DLL that the zip lacks"

[ "$failures" -eq 0 ] && echo "ok: $zip"
[ "$failures" -eq 0 ]
