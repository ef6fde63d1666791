#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test on both widths: the native and JUnit
# suites on x86-64 (build/ or $VEXOR_BUILD_DIR) and on the 32-bit x86 target in Debian's i386
# JVM (build32/ or $VEXOR_BUILD_DIR-i386), then the stand-ins' tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer (with LeakSanitizer), a short run of their
# fuzzers and their concurrent tests under ThreadSanitizer (x86-64 only). Every leg runs; the
# script fails when any of them did.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VEXOR_BUILD_DIR:-$root/build}
build32=${VEXOR_BUILD_DIR:+$VEXOR_BUILD_DIR-i386}
build32=${build32:-$root/build32}
sanitized=$build-sanitize
jobs=${VEXOR_JOBS:-$(nproc)}

"$root/scripts/setup.sh"

failed=()
legs=0
leg() {  # leg NAME COMMAND...: runs one leg, remembering a failure
  local name=$1
  shift
  echo "== $name"
  legs=$((legs + 1))
  "$@" || failed+=("$name")
}

leg "x86-64 build" "$root/scripts/build.sh"
leg "x86-64 tests" ctest --test-dir "$build" --output-on-failure -j "$jobs"

i386_build() {
  VEXOR_BUILD_DIR=$build32 "$root/scripts/build.sh" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i386.cmake" &&
    "$root/scripts/check-i386.sh" "$build32"
}
leg "i386 build" i386_build
leg "i386 tests" ctest --test-dir "$build32" --output-on-failure -j "$jobs"

sanitizer_build() {
  cmake -S "$root" -B "$sanitized" -DCMAKE_BUILD_TYPE=Debug -DVEXOR_STANDINS_ONLY=ON -DVEXOR_SANITIZE=ON >/dev/null &&
    cmake --build "$sanitized" -j "$jobs"
}
leg "sanitizer build" sanitizer_build
leg "sanitizer tests" ctest --test-dir "$sanitized" --output-on-failure -j "$jobs"

# The stand-ins' fuzzers (a short, repeatable run: a fixed seed and count of inputs) and their
# concurrent tests under ThreadSanitizer.
leg "fuzzers and ThreadSanitizer" env VEXOR_BUILD_DIR="$build" VEXOR_FUZZ_SEED="${VEXOR_FUZZ_SEED:-1}" \
  VEXOR_FUZZ_RUNS="${VEXOR_FUZZ_RUNS:-100000}" "$root/scripts/run-reliability-native.sh" \
  "${VEXOR_FUZZ_SECONDS:-120}"

echo "x86-64, i386 and sanitizer builds and tests, fuzzers, ThreadSanitizer:"
echo "legs: $((legs - ${#failed[@]})) passed, ${#failed[@]} failed"
if [ ${#failed[@]} -gt 0 ]; then
  printf 'FAILED: %s\n' "${failed[@]}"
  exit 1
fi
