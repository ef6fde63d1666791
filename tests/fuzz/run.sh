#!/usr/bin/env bash
# Builds the stand-ins' libFuzzer targets with clang (and AddressSanitizer and
# UndefinedBehaviorSanitizer) in BUILD_DIR, then runs them side by side for SECONDS each, from
# the committed seeds and what earlier runs in BUILD_DIR found. An input that breaks an
# invariant is kept as BUILD_DIR/artifacts/<fuzzer>-crash-* (or -timeout-, -oom-, -leak-) and
# the script fails; each fuzzer's log is BUILD_DIR/<fuzzer>.log.
# Usage: tests/fuzz/run.sh BUILD_DIR SECONDS
set -euo pipefail
fuzz=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$fuzz/../.." && pwd)
build=${1:?usage: run.sh BUILD_DIR SECONDS}
seconds=${2:?usage: run.sh BUILD_DIR SECONDS}
jobs=${VEXOR_JOBS:-$(nproc)}
fuzzers=(cublas_fuzz cufft_fuzz cudpp_fuzz)

cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXOR_STANDINS_ONLY=ON -DVEXOR_FUZZ=ON >/dev/null
cmake --build "$build" -j "$jobs" --target "${fuzzers[@]}"

mkdir -p "$build/artifacts"
pids=()
for name in "${fuzzers[@]}"; do
  corpus=$build/corpus/$name
  mkdir -p "$corpus"
  # New inputs go to the build's corpus; the committed seeds, where there are any, are only read.
  seeds=$fuzz/corpus/${name%_fuzz}
  [ -d "$seeds" ] || seeds=
  # VEXOR_FUZZ_SEED and VEXOR_FUZZ_RUNS make a run repeatable (CI): the same inputs, in order.
  "$build/bin/$name" "$corpus" ${seeds:+"$seeds"} -max_total_time="$seconds" -timeout=30 \
    ${VEXOR_FUZZ_SEED:+-seed="$VEXOR_FUZZ_SEED"} ${VEXOR_FUZZ_RUNS:+-runs="$VEXOR_FUZZ_RUNS"} \
    -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-" \
    >"$build/$name.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!fuzzers[@]}"; do
  name=${fuzzers[$i]}
  if wait "${pids[$i]}"; then
    echo "$name: $(grep -m1 -o 'Done [0-9]* runs in [0-9]* second(s)' "$build/$name.log"), \
$(grep -o 'cov: [0-9]*' "$build/$name.log" | tail -1)"
  else
    failed=1
    echo "$name FAILED; the end of $build/$name.log:"
    grep -v '^#[0-9]\|NEW_FUNC\|failed to allocate' "$build/$name.log" | tail -40 || true
  fi
done
exit "$failed"
