#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own build folder, replays the regression
# inputs, then runs every target side by side for a bounded time. Fails on any crash, leak,
# sanitizer report, timeout or memory blow-up; the input that caused it is kept in
# build-fuzz/artifacts.
# Usage: scripts/fuzz.sh [seconds per target (default 60)] [target ...]
#   Targets: loader command_line listing filter_texts (default: all).
#   FUZZ_BUILD=folder   build folder (default build-fuzz)
#   FUZZ_JOBS=n         build jobs (default 8)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(loader command_line listing filter_texts)
build=${FUZZ_BUILD:-build-fuzz}

scripts/install-deps.sh clang-14 libclang-rt-14-dev
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPELLIM_FUZZ=ON -DPELLIM_TESTS=OFF >/dev/null
cmake --build "$build" -j "${FUZZ_JOBS:-8}" --target fuzz_all >/dev/null

rm -rf "$build/seeds"
"$build/tests/fuzz/fuzz_seeds" "$build/seeds"
mkdir -p "$build/artifacts" "$build/logs"

# The inputs become files; a memory-backed temporary folder makes that cheap. The targets make
# their folders inside one of this run's own, which goes when the run ends, even after a crash.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
TMPDIR=$(mktemp -d "${TMPDIR:-/tmp}/pellim-fuzz-run.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
flags=(-timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024)

# Every kept regression input must run clean before any new fuzzing.
for t in "${targets[@]}"; do
  regressions=tests/fuzz/regressions/$t
  if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
    echo "== replaying $regressions"
    "$build/tests/fuzz/fuzz_$t" "${flags[@]}" "$regressions"/* >"$build/logs/$t.replay.log" 2>&1 \
      || { cat "$build/logs/$t.replay.log"; echo "FAIL: regression input of $t"; exit 1; }
  fi
done

pids=()
for t in "${targets[@]}"; do
  corpus=$build/corpus/$t
  mkdir -p "$corpus"
  echo "== fuzzing $t for ${seconds}s"
  # -max_len applies only here: a replayed input is run whole.
  "$build/tests/fuzz/fuzz_$t" "${flags[@]}" -max_len=16384 -dict=tests/fuzz/pellim.dict -print_final_stats=1 \
    -max_total_time="$seconds" \
    -artifact_prefix="$build/artifacts/$t-" "$corpus" "$build/seeds/fuzz_$t" \
    >"$build/logs/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "ok   $t: $(grep -h 'stat::number_of_executed_units' "$build/logs/$t.log" | awk '{print $2}') executions"
  else
    failed=1
    echo "FAIL $t (log: $build/logs/$t.log)"
    grep -h -A 30 -E '^==[0-9]+==ERROR|runtime error|ERROR: libFuzzer|SUMMARY' "$build/logs/$t.log" | head -60 || true
  fi
done
exit $failed
