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
# What a Windows player needs to know, each in Korean and in English: a
# phrase of each language's telling.
README_TOPICS=(
  "the Windows it runs on|64비트 Windows 7|64-bit Windows 7"
  "to extract the whole folder first|압축 풀기|extract the whole"
  "what the 파일업어 box means|\"파일업어\" 창|The \"파일업어\" box"
  "which files must be beside the .exe|chicken.ani, foot.ani, mop.ani, back.pcx)을 .exe 옆에|chicken.ani, foot.ani, mop.ani and back.pcx are beside the .exe"
  "that the window closes when a stage is failed|게임이 끝나고 창이 닫힙니다|the game is over and its window closes"
  "the unsigned-download warning and how to go on|\"실행\"을 누르면|\"Run anyway\""
  "the one busy core|코어 하나를 계속 사용|keeps one processor core busy"
  "the Korean system locale|시스템 로캘 변경|Change system locale"
)
readme="$(tr -d '\r' <"$folder/README.txt" | tr '\n' ' ' | tr -s ' ')"
for topic in "${README_TOPICS[@]}"; do
  IFS='|' read -r what korean english <<<"$topic"
  for phrase in "$korean" "$english"; do
    [[ "$readme" == *"$phrase"* ]] || fail "README.txt does not tell $what: no '$phrase'"
  done
done
version="$(sed -n 's/^project(ppiyakkwang VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
head -n 1 "$folder/README.txt" | grep -qF "(ppiyakkwang) $version " || fail "README.txt's first line does not name version $version"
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
