#!/usr/bin/env bash
# Runs the JUnit tests in a JVM with -Xcheck:jni; any JNI warning fails the run.
# Usage: run-junit.sh JAVA JUNIT_CONSOLE CLASS_PATH LIBRARY_DIR [extra launcher args...]
set -u
java=$1 console=$2 classpath=$3 libdir=$4
shift 4
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$java" -Xcheck:jni -Djava.library.path="$libdir" -jar "$console" \
  --class-path "$classpath" --scan-class-path --disable-banner --details=tree "$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
if grep -qiE 'WARNING in native method|WARNING: JNI|FATAL ERROR in native method|checked JNI|handler modified' "$log"; then
  echo "JNI check reported a problem (see the lines above)"
  exit 1
fi
exit "$status"
