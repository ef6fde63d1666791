// Reference measurements of the BLAS benchmarks: the same OpenBLAS matrix products that the
// CUBLAS stand-in makes, called directly from C in the benchmark's own process.
#include <cblas.h>
#include <jni.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "vexor_bench_LinalgReferences.h"

namespace {

jlong nowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

template <typename T>
struct Blas;
template <>
struct Blas<float> {
    static void gemm(int n, const float* a, const float* b, float* c) {
        cblas_sgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, n, n, n, 1.0f, a, n, b, n, 0.0f, c, n);
    }
};
template <>
struct Blas<double> {
    static void gemm(int n, const double* a, const double* b, double* c) {
        cblas_dgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, n, n, n, 1.0, a, n, b, n, 0.0, c, n);
    }
};

struct Free {
    void operator()(void* memory) const { std::free(memory); }
};

// Aligned like the emulated device heap's allocations, so that both sides run the same kernels
// on equally placed data.
template <typename T>
std::unique_ptr<T[], Free> matrix(size_t count, int salt) {
    std::unique_ptr<T[], Free> m(static_cast<T*>(std::aligned_alloc(64, (count * sizeof(T) + 63) / 64 * 64)));
    for (size_t i = 0; i < count; ++i) m[i] = static_cast<T>(static_cast<int>((i + salt) % 17) - 8) / 8;
    return m;
}

// The best of `repetitions` n x n products C = A B, column-major, after one warm-up call.
template <typename T>
jlong gemmNanos(jint n, jint repetitions) {
    size_t count = static_cast<size_t>(n) * static_cast<size_t>(n);
    auto a = matrix<T>(count, 0), b = matrix<T>(count, 5), c = matrix<T>(count, 9);
    Blas<T>::gemm(n, a.get(), b.get(), c.get());
    jlong best = 0;
    for (jint r = 0; r < repetitions; ++r) {
        jlong start = nowNanos();
        Blas<T>::gemm(n, a.get(), b.get(), c.get());
        jlong elapsed = nowNanos() - start;
        if (r == 0 || elapsed < best) best = elapsed;
    }
    return best;
}

}  // namespace

JNIEXPORT jlong JNICALL Java_vexor_bench_LinalgReferences_sgemmNanos(JNIEnv*, jclass, jint n,
                                                                     jint repetitions) {
    return gemmNanos<float>(n, repetitions);
}

JNIEXPORT jlong JNICALL Java_vexor_bench_LinalgReferences_dgemmNanos(JNIEnv*, jclass, jint n,
                                                                     jint repetitions) {
    return gemmNanos<double>(n, repetitions);
}
