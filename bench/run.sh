#!/usr/bin/env bash
# Runs the benchmarks against a build folder: bench/run.sh BUILD_DIR [section...]
set -euo pipefail
build=${1:?build folder}
shift
exec java -Xms2g -Xmx8g -cp "$build/vexor.jar:$build/bench-classes" -Djava.library.path="$build/lib" vexor.bench.Bench "$@"
