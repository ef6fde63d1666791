#!/usr/bin/env bash
# Configures and builds the project into build/ (or $VEXOR_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VEXOR_BUILD_DIR:-$root/build}
jobs=${VEXOR_JOBS:-$(nproc)}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build "$build" -j "$jobs"
