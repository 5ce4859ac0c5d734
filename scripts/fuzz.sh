#!/usr/bin/env bash
# Builds the loaders' libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, runs each for FUZZ_SECONDS (60) on a copy of the
# seed corpus in fuzz/corpus, and prints the executions per target. A crash,
# leak or sanitizer report fails the script; its input is kept in the build
# directory's fuzz-artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
install_missing "${CLANG_PACKAGES[@]}"
build="${FUZZ_BUILD_DIR:-build-fuzz}"
seconds="${FUZZ_SECONDS:-60}"
jobs="${JOBS:-$(nproc)}"
# fuzzer-no-link gives all code the coverage feedback; only the targets link
# libFuzzer. Comparison tracing is off: it made the PCX decoder's per-pixel loop
# six times slower and found no more of the .ani reader than plain coverage.
flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-coverage=trace-cmp"
flags="$flags -fno-omit-frame-pointer -fno-sanitize-recover=undefined"

CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -DPPIYAK_FUZZ=ON \
  -DPPIYAK_TESTS=OFF -DPPIYAK_BENCH=OFF -DPPIYAK_TOOLS=OFF \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build "$build" -j"$jobs" --target ani_fuzzer pcx_fuzzer

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
artifacts="$PWD/$build/fuzz-artifacts"
mkdir -p "$artifacts"
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# Both targets run at once; -close_fd_mask=2 silences the loader's message
# boxes on stderr, while libFuzzer and the sanitizers still report there.
for target in ani pcx; do
  cp -r "fuzz/corpus/$target" "$work/$target"
  "$build/fuzz/${target}_fuzzer" "$work/$target" -max_total_time="$seconds" -close_fd_mask=2 \
    -artifact_prefix="$artifacts/$target-" >"$work/$target.log" 2>&1 &
  echo $! >"$work/$target.pid"
done

echo "fuzzing ani and pcx side by side, ${seconds} s each"
status=0
total=0
for target in ani pcx; do
  if ! wait "$(cat "$work/$target.pid")"; then
    echo "== ${target}_fuzzer failed:"
    tail -n 60 "$work/$target.log"
    status=1
    continue
  fi
  runs="$(sed -n 's/^Done \([0-9]*\) runs in.*/\1/p' "$work/$target.log")"
  echo "${target}_fuzzer: ${runs} executions in ${seconds} s"
  total=$((total + runs))
done
echo "fuzzing total: ${total} executions"
exit "$status"
