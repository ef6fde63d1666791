# The 32-bit x86 target, built on an x86-64 machine with Debian's multiarch i386 packages
# (scripts/setup.sh installs them):
#   cmake -S . -B build32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i386.cmake
# scripts/check-i386.sh checks that such a build holds nothing 64-bit.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
# SSE2 arithmetic, so float and double results round as on x86-64 (no x87 extended precision).
set(CMAKE_C_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-m32")
endforeach()

# Libraries, headers and package configurations come from the i386 multiarch folders; the
# build machine's own ones and the (64-bit only) CUDA toolkit are never looked at.
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /usr/lib/x86_64-linux-gnu/cmake /usr/include/x86_64-linux-gnu)
set(CMAKE_IGNORE_PREFIX_PATH /usr/local/cuda /usr/lib/jvm/java-17-openjdk-amd64)

# Debian's 32-bit JDK: its javac, its JNI headers and the libjvm.so the native tests link,
# and its java for the JUnit and example tests.
set(ENV{JAVA_HOME} /usr/lib/jvm/java-17-openjdk-i386)
set(JAVA_HOME /usr/lib/jvm/java-17-openjdk-i386)
# The server VM, which its java launcher runs too (FindJNI would take the client VM first).
set(JAVA_JVM_LIBRARY ${JAVA_HOME}/lib/server/libjvm.so CACHE FILEPATH "The 32-bit JVM the native tests run in")

# The CUDA toolkit is 64-bit only: no device variants on this target.
set(VEXOR_DEVICE_VARIANTS OFF CACHE BOOL "" FORCE)
