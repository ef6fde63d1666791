#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the native and JUnit suites, then
# the stand-ins' tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VEXOR_BUILD_DIR:-$root/build}
jobs=${VEXOR_JOBS:-$(nproc)}
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
ctest --test-dir "$build" --output-on-failure -j "$jobs"

sanitized=$build-sanitize
cmake -S "$root" -B "$sanitized" -DCMAKE_BUILD_TYPE=Debug -DVEXOR_STANDINS_ONLY=ON -DVEXOR_SANITIZE=ON >/dev/null
cmake --build "$sanitized" -j "$jobs"
ctest --test-dir "$sanitized" --output-on-failure -j "$jobs"
