#!/usr/bin/env bash
# Runs the JUnit tests in a JVM with -Xcheck:jni; any JNI warning (the extended regular
# expression in VEXOR_JNI_WARNINGS, which the build sets) fails the run.
# Usage: run-junit.sh JAVA JUNIT_CONSOLE CLASS_PATH LIBRARY_DIR [extra launcher args...]
set -u
warnings=${VEXOR_JNI_WARNINGS:?VEXOR_JNI_WARNINGS must hold the JNI warnings to look for}
java=$1 console=$2 classpath=$3 libdir=$4
shift 4
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$java" -Xcheck:jni -Djava.library.path="$libdir" -jar "$console" \
  --class-path "$classpath" --scan-class-path --disable-banner --details=tree "$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
if grep -qE "$warnings" "$log"; then
  echo "JNI check reported a problem (see the lines above)"
  exit 1
fi
exit "$status"
