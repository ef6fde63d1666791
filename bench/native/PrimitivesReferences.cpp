// Reference measurement for the radix sort: std::sort of the same unsigned keys, in C, in
// the benchmark's own process.
#include <jni.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "vexor_bench_PrimitivesReferences.h"

// Times std::sort on a private copy of the Java keys and returns the fastest round in nanoseconds.
// The signed ints are reinterpreted bit for bit as unsigned, so a key of -1 becomes 4294967295 and
// sorts last.
JNIEXPORT jlong JNICALL Java_vexor_bench_PrimitivesReferences_stdSortNanos(JNIEnv* env, jclass,
                                                                           jintArray keys, jint repetitions) {
    const auto n = static_cast<size_t>(env->GetArrayLength(keys));
    std::vector<uint32_t> original(n);
    env->GetIntArrayRegion(keys, 0, static_cast<jsize>(n), reinterpret_cast<jint*>(original.data()));
    std::vector<uint32_t> work(n);
    jlong best = 0;
    for (jint r = 0; r < repetitions; ++r) {
        // The sort works in place, so each round needs the unsorted keys back; the copy stays
        // outside the timed span.
        std::copy(original.begin(), original.end(), work.begin());
        auto start = std::chrono::steady_clock::now();
        std::sort(work.begin(), work.end());
        auto elapsed =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
        // The first round seeds the minimum; with no rounds the result is 0.
        if (r == 0 || elapsed.count() < best) best = elapsed.count();
    }
    return best;
}
