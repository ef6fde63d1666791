// Reference measurements made from C in the benchmark's own process: an empty native call
// and memcpy bandwidth.
#include <jni.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "vexor_bench_References.h"

namespace {

// Gives Java two baselines: the cost of crossing JNI into a function that does nothing, and the
// shortest time of several equal memory copies. Times come from the steady clock, so adjustments
// of the wall clock cannot distort a difference.
jlong nowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

JNIEXPORT void JNICALL Java_vexor_bench_References_emptyCall(JNIEnv*, jclass) {}

JNIEXPORT jlong JNICALL Java_vexor_bench_References_memcpyNanos(JNIEnv*, jclass, jlong bytes, jint repetitions) {
    auto size = static_cast<size_t>(bytes);
    auto* source = static_cast<char*>(std::malloc(size));
    auto* target = static_cast<char*>(std::malloc(size));
    // Writing both blocks first makes the system back their pages with memory, so the first timed
    // copy does not pay for page faults.
    std::memset(source, 1, size);
    std::memset(target, 0, size);
    jlong best = 0;
    for (jint r = 0; r < repetitions; ++r) {
        jlong start = nowNanos();
        std::memcpy(target, source, size);
        jlong elapsed = nowNanos() - start;
        if (r == 0 || elapsed < best) best = elapsed;
    }
    std::free(source);
    std::free(target);
    return best;
}
