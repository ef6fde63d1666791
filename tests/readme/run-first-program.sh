#!/usr/bin/env bash
# Compiles and runs the program of the README's "Your first program" section, as a user would,
# and checks that it prints what the README says: the README's snippet cannot rot.
# Usage: run-first-program.sh README JAVAC JAVA JAR LIBDIR WORKDIR
set -euo pipefail
readme=$1 javac=$2 java=$3 jar=$4 lib=$5 work=$6
rm -rf "$work" && mkdir -p "$work"
# The section's first java block holding a class is the program.
awk '/^## Your first program/ { section = 1; next }
     section && /^## / { exit }
     section && /^```java/ { block = 1; text = ""; next }
     block && /^```/ { block = 0; if (text ~ /public class FirstProgram/) { printf "%s", text; exit } next }
     block { text = text $0 "\n" }' "$readme" >"$work/FirstProgram.java"
grep -q 'public class FirstProgram' "$work/FirstProgram.java" || { echo "no FirstProgram in $readme"; exit 1; }
(cd "$work" && "$javac" -Xlint:all -Werror -cp "$jar" -d first FirstProgram.java)
output=$(cd "$work" && "$java" -Xcheck:jni -cp "$jar:first" -Djava.library.path="$lib" FirstProgram 2>&1)
echo "$output"
for line in '2 x = 2.0, 4.0, ... 16.0' 'sum of the 4 complex points = 16.0 + 20.0i'; do
  grep -qxF "$line" <<<"$output" || { echo "expected the line: $line"; exit 1; }
done
