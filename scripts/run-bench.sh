#!/usr/bin/env bash
# Builds and runs the benchmarks; each prints its measured ratio against its goal.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VEXOR_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
"$root/bench/run.sh" "$build"
