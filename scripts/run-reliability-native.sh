#!/usr/bin/env bash
# The stand-ins' native reliability checks: a short run of their libFuzzer fuzzers
# (tests/fuzz), then their concurrent tests under ThreadSanitizer. LeakSanitizer runs with the
# AddressSanitizer build of run-tests.sh.
# Usage: scripts/run-reliability-native.sh [FUZZ_SECONDS]   (per fuzzer, side by side; default 60)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VEXOR_BUILD_DIR:-$root/build}
jobs=${VEXOR_JOBS:-$(nproc)}

"$root/tests/fuzz/run.sh" "$build-fuzz" "${1:-60}"

# GCC's ThreadSanitizer runtime is a shared library, which the stand-ins' -Wl,--no-undefined
# links need.
tsan=$build-tsan
cmake -S "$root" -B "$tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXOR_STANDINS_ONLY=ON \
  -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread \
  -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread >/dev/null
cmake --build "$tsan" -j "$jobs" \
  --target devheap_test cublasemu_tests cufftemu_threads_test cudppemu_plan_test cudppemu_sort_test \
  cudppemu_race_test
export TSAN_OPTIONS="suppressions=$root/scripts/tsan-suppressions.txt halt_on_error=1 second_deadlock_stack=1"
# What this leg tests is the stand-ins' own synchronisation. OpenBLAS's worker pool is
# uninstrumented and its idle workers spin rather than wait on a lock, so TSan sees no
# synchronisation between them and the heap and reports a race on an idle machine every time
# (on a busy one they sleep on a condition variable and it may pass). One OpenBLAS thread
# keeps its pool out of the run on any machine; the callers' own threads still race.
export OPENBLAS_NUM_THREADS=1

# Runs one test binary and fails unless it passed at least one test (a filter that matches
# nothing passes silently).
concurrent() {
  echo "ThreadSanitizer: ${*##*/}"
  local log
  log=$("$@" 2>&1) || { echo "$log"; return 1; }
  grep -q '^\[  PASSED  \] [1-9]' <<<"$log" || { echo "$log"; echo "no test ran"; return 1; }
}

concurrent "$tsan/bin/devheap_test"
concurrent "$tsan/bin/cublasemu_tests" '--gtest_filter=Lifecycle.*:Concurrency.*'
concurrent "$tsan/bin/cufftemu_threads_test"
# On one CPU oneTBB starts no worker threads and runs each parallel loop on the thread that
# calls it: the tests' own threads still meet in the stand-in's handle table, plans, sort
# scratch and heap, where TSan sees every synchronisation, while hand-offs inside TBB's
# uninstrumented scheduler, which TSan cannot see, do not happen.
cpu=$(taskset -pc $$ | sed 's/.*: *//; s/[-,].*//')
concurrent taskset -c "$cpu" "$tsan/bin/cudppemu_plan_test" --gtest_filter=Plan.HandleTableUnderThreads
concurrent taskset -c "$cpu" "$tsan/bin/cudppemu_sort_test" --gtest_filter=Sort.OnePlanOnManyThreads
concurrent taskset -c "$cpu" "$tsan/bin/cudppemu_race_test"
echo "reliability checks passed"
