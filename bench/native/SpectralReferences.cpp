// FFT references: the FFTW plan that the CUFFT stand-in makes for a 1-D transform (a guru64
// plan with one loop of one transform, the stand-in's flags and thread count, 64-byte
// aligned out-of-place arrays), made and executed from C through the new-array execute
// functions, as the stand-in runs it. A reference lives across calls, so that the benchmark
// can alternate single transforms through Java and from C.
#include <fftw3.h>
#include <jni.h>

#include <chrono>
#include <cmath>
#include <cstdint>

#include "cufft/cufft_plan_flags.h"
#include "vexor_bench_SpectralReferences.h"

namespace {

jlong nowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Values of the same magnitude as the Java side's, far from denormals.
template <typename Real>
void fill(Real* values, long long count) {
    for (long long i = 0; i < count; ++i)
        values[i] = static_cast<Real>(std::sin(0.001 * static_cast<double>(i)));
}

class Reference {
public:
    virtual ~Reference() = default;
    virtual void execute() = 0;
};

class ComplexSingle final : public Reference {
public:
    explicit ComplexSingle(int n)
        : in_(static_cast<fftwf_complex*>(fftwf_malloc(sizeof(fftwf_complex) * static_cast<size_t>(n)))),
          out_(static_cast<fftwf_complex*>(fftwf_malloc(sizeof(fftwf_complex) * static_cast<size_t>(n)))) {
        fftwf_init_threads();
        fftwf_plan_with_nthreads(vexor::cufftemu::planThreads(n));
        fftwf_iodim64 dim{n, 1, 1};
        fftwf_iodim64 loop{1, n, n};
        plan_ = fftwf_plan_guru64_dft(1, &dim, 1, &loop, in_, out_, FFTW_FORWARD,
                                      vexor::cufftemu::planFlags(false, 1, false, true));
        fill(reinterpret_cast<float*>(in_), 2LL * n);
    }
    ~ComplexSingle() override {
        fftwf_destroy_plan(plan_);
        fftwf_free(in_);
        fftwf_free(out_);
    }
    void execute() override { fftwf_execute_dft(plan_, in_, out_); }

private:
    fftwf_complex* in_;
    fftwf_complex* out_;
    fftwf_plan plan_;
};

class RealDouble final : public Reference {
public:
    explicit RealDouble(int n)
        : in_(static_cast<double*>(fftw_malloc(sizeof(double) * static_cast<size_t>(n)))),
          out_(static_cast<fftw_complex*>(
              fftw_malloc(sizeof(fftw_complex) * static_cast<size_t>(n / 2 + 1)))) {
        fftw_init_threads();
        fftw_plan_with_nthreads(vexor::cufftemu::planThreads(n));
        fftw_iodim64 dim{n, 1, 1};
        fftw_iodim64 loop{1, n, n / 2 + 1};
        plan_ = fftw_plan_guru64_dft_r2c(1, &dim, 1, &loop, in_, out_,
                                         vexor::cufftemu::planFlags(false, 1, false, true));
        fill(in_, n);
    }
    ~RealDouble() override {
        fftw_destroy_plan(plan_);
        fftw_free(in_);
        fftw_free(out_);
    }
    void execute() override { fftw_execute_dft_r2c(plan_, in_, out_); }

private:
    double* in_;
    fftw_complex* out_;
    fftw_plan plan_;
};

Reference* referenceOf(jlong handle) { return reinterpret_cast<Reference*>(static_cast<uintptr_t>(handle)); }

jlong handleOf(Reference* reference) { return static_cast<jlong>(reinterpret_cast<uintptr_t>(reference)); }

}  // namespace

JNIEXPORT jlong JNICALL Java_vexor_bench_SpectralReferences_complexSingle(JNIEnv*, jclass, jint n) {
    return handleOf(new ComplexSingle(n));
}

JNIEXPORT jlong JNICALL Java_vexor_bench_SpectralReferences_realDouble(JNIEnv*, jclass, jint n) {
    return handleOf(new RealDouble(n));
}

JNIEXPORT jlong JNICALL Java_vexor_bench_SpectralReferences_executeNanos(JNIEnv*, jclass, jlong reference) {
    jlong start = nowNanos();
    referenceOf(reference)->execute();
    return nowNanos() - start;
}

JNIEXPORT void JNICALL Java_vexor_bench_SpectralReferences_destroy(JNIEnv*, jclass, jlong reference) {
    delete referenceOf(reference);
}
