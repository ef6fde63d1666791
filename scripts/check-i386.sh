#!/usr/bin/env bash
# Checks that a 32-bit build holds nothing of the build machine's width: every library and
# program is 32-bit x86 and resolves only 32-bit libraries, and the tests run in a 32-bit JVM.
# Usage: check-i386.sh BUILD_DIR
set -euo pipefail
build=${1:?build folder}
faults=0
fault() { echo "check-i386: $*"; faults=$((faults + 1)); }

is_i386() { readelf -h "$1" 2>/dev/null | grep -q 'Machine:.*Intel 80386'; }

checked=0
while IFS= read -r -d '' f; do
  checked=$((checked + 1))
  is_i386 "$f" || { fault "$f is not a 32-bit x86 file"; continue; }
  # ldd names each library it resolves; a 64-bit or unresolved one is a fault.
  bad=$(ldd "$f" 2>&1 | grep -E 'not found|x86_64|lib64|amd64' || true)
  [ -z "$bad" ] || fault "$f resolves: $bad"
done < <(find "$build/lib" "$build/bin" -type f -print0)
[ "$checked" -gt 0 ] || fault "no libraries or programs in $build"

cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
java=$(cached Java_JAVA_EXECUTABLE)
jvm=$(cached JAVA_JVM_LIBRARY)
is_i386 "$jvm" || fault "the tests' JVM library $jvm is not 32-bit x86"
"$java" -XshowSettings:properties -version 2>&1 | grep -q 'sun.arch.data.model = 32' ||
  fault "the JUnit tests' java ($java) is not a 32-bit VM"

# The JUnit and example tests name their java; it must be that JDK's.
jdk=$(dirname "$(dirname "$java")")
others=$(grep -rhoE '/usr/lib/jvm/[^/"]+' "$build" --include=CTestTestfile.cmake | grep -vxF "$jdk" || true)
[ -z "$others" ] || fault "tests run another JDK: $(sort -u <<<"$others" | tr '\n' ' ')"

[ "$faults" -eq 0 ] || exit 1
echo "check-i386: $checked files in $build are 32-bit x86 and resolve only 32-bit libraries; tests run $jdk"
