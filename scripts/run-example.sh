#!/usr/bin/env bash
# The main job: installs what is missing, builds, and runs the example program on the
# emulation variants.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VEXOR_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
java -cp "$build/vexor.jar:$build/example-classes" -Djava.library.path="$build/lib" vexor.examples.Example
