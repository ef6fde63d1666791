// The OpenBLAS routines behind each precision, so that one generic implementation per routine
// family serves them all. Complex scalars travel to CBLAS by address, real ones by value.
#ifndef VEXOR_CUBLASEMU_BACKEND_H
#define VEXOR_CUBLASEMU_BACKEND_H

#include <cblas.h>
#include <f77blas.h>

#include "cublas.h"

// OpenBLAS carries LAPACK's plane rotation of complex vectors with a complex sine but declares
// it in none of its headers; this is its Fortran interface.
extern "C" void crot_(const blasint* n, void* x, const blasint* incx, void* y, const blasint* incy,
                      const float* c, const cuComplex* s);

namespace vexor::cublasemu {

// CBLAS takes a real alpha or beta as a plain value, so these two overloads just return it;
// generic code can then write the same scalar(alpha) in a call for every precision.
inline float scalar(const float& v) { return v; }
inline double scalar(const double& v) { return v; }
// The pointer refers to the caller's own object, because the parameter is a reference. Given a
// temporary, it is good only until the end of the full expression, so use it directly as a call
// argument rather than storing it.
inline const void* scalar(const cuComplex& v) { return &v; }
inline const void* scalar(const cuDoubleComplex& v) { return &v; }

// Exact comparison without a tolerance: -0.0 counts as zero, while NaN is neither zero nor one.
inline bool isZero(float v) { return v == 0.0f; }
inline bool isZero(double v) { return v == 0.0; }
// Both parts must vanish: (0, 1) is not zero.
inline bool isZero(cuComplex v) { return v.x == 0.0f && v.y == 0.0f; }
inline bool isZero(cuDoubleComplex v) { return v.x == 0.0 && v.y == 0.0; }
inline bool isOne(float v) { return v == 1.0f; }
inline bool isOne(double v) { return v == 1.0; }
// The imaginary part counts too: (1, 0) is one, (1, 1) is not.
inline bool isOne(cuComplex v) { return v.x == 1.0f && v.y == 0.0f; }
inline bool isOne(cuDoubleComplex v) { return v.x == 1.0 && v.y == 0.0; }

// Complex rotations in the shape of cblas_srot.
inline void csrot(blasint n, void* x, blasint incx, void* y, blasint incy, float c, float s) {
    // The Fortran interface takes every argument by address, so the by-value parameters serve as
    // the storage it reads during the call. n and the strides count complex elements, not floats.
    BLASFUNC(csrot)(&n, static_cast<float*>(x), &incx, static_cast<float*>(y), &incy, &c, &s);
}
// Unlike csrot, the sine is complex here; the cosine stays real in both.
inline void crot(blasint n, void* x, blasint incx, void* y, blasint incy, float c, cuComplex s) {
    crot_(&n, x, &incx, y, &incy, &c, &s);
}

// Left undefined on purpose of selection: a type without a specialization, or a routine its
// specialization lacks, stops the build instead of failing at run time.
template <class T>
struct Blas;

template <>
struct Blas<float> {
    // CBLAS counts the index from 0 and also gives 0 for an empty vector, so a result of 0 alone
    // does not tell the two apart.
    static constexpr auto iamax = cblas_isamax;
    static constexpr auto iamin = cblas_isamin;
    static constexpr auto axpy = cblas_saxpy;
    static constexpr auto copy = cblas_scopy;
    static constexpr auto rot = cblas_srot;
    static constexpr auto rotg = cblas_srotg;
    static constexpr auto rotm = cblas_srotm;
    static constexpr auto rotmg = cblas_srotmg;
    static constexpr auto scal = cblas_sscal;
    static constexpr auto swap = cblas_sswap;
    // From here on the routines take the storage order as their first argument, which the level 1
    // routines above do not have.
    static constexpr auto gbmv = cblas_sgbmv;
    static constexpr auto gemv = cblas_sgemv;
    static constexpr auto ger = cblas_sger;
    static constexpr auto sbmv = cblas_ssbmv;
    static constexpr auto spmv = cblas_sspmv;
    static constexpr auto spr = cblas_sspr;
    static constexpr auto spr2 = cblas_sspr2;
    static constexpr auto symv = cblas_ssymv;
    static constexpr auto syr = cblas_ssyr;
    static constexpr auto syr2 = cblas_ssyr2;
    static constexpr auto tbmv = cblas_stbmv;
    static constexpr auto tbsv = cblas_stbsv;
    static constexpr auto tpmv = cblas_stpmv;
    static constexpr auto tpsv = cblas_stpsv;
    static constexpr auto trmv = cblas_strmv;
    static constexpr auto trsv = cblas_strsv;
    static constexpr auto gemm = cblas_sgemm;
    static constexpr auto symm = cblas_ssymm;
    static constexpr auto syrk = cblas_ssyrk;
    static constexpr auto syr2k = cblas_ssyr2k;
    static constexpr auto trmm = cblas_strmm;
    static constexpr auto trsm = cblas_strsm;
};

// Narrower than the float set: banded and packed routines are absent, so a generic implementation
// using gbmv or tpsv cannot be instantiated for double.
template <>
struct Blas<double> {
    static constexpr auto iamax = cblas_idamax;
    static constexpr auto iamin = cblas_idamin;
    static constexpr auto axpy = cblas_daxpy;
    static constexpr auto copy = cblas_dcopy;
    static constexpr auto rot = cblas_drot;
    static constexpr auto rotg = cblas_drotg;
    static constexpr auto rotm = cblas_drotm;
    static constexpr auto rotmg = cblas_drotmg;
    static constexpr auto scal = cblas_dscal;
    static constexpr auto swap = cblas_dswap;
    static constexpr auto gemv = cblas_dgemv;
    static constexpr auto ger = cblas_dger;
    static constexpr auto syr = cblas_dsyr;
    static constexpr auto trsv = cblas_dtrsv;
    static constexpr auto gemm = cblas_dgemm;
    static constexpr auto symm = cblas_dsymm;
    static constexpr auto syrk = cblas_dsyrk;
    static constexpr auto syr2k = cblas_dsyr2k;
    static constexpr auto trmm = cblas_dtrmm;
    static constexpr auto trsm = cblas_dtrsm;
};

template <>
struct Blas<cuComplex> {
    // Complex magnitude is |re| + |im|, not the modulus: (3, 4) weighs 7 and beats (6, 0).
    static constexpr auto iamax = cblas_icamax;
    static constexpr auto iamin = cblas_icamin;
    static constexpr auto axpy = cblas_caxpy;
    static constexpr auto copy = cblas_ccopy;
    // The wrapper above takes its sine by value, so it must not go through scalar().
    static constexpr auto rot = crot;
    static constexpr auto realRot = csrot;
    static constexpr auto rotg = cblas_crotg;
    static constexpr auto scal = cblas_cscal;
    // Takes a real factor by value, whereas scal takes a complex one by address.
    static constexpr auto realScal = cblas_csscal;
    static constexpr auto swap = cblas_cswap;
    static constexpr auto gemm = cblas_cgemm;
};

template <>
struct Blas<cuDoubleComplex> {
    static constexpr auto scal = cblas_zscal;
    static constexpr auto gemv = cblas_zgemv;
    static constexpr auto gemm = cblas_zgemm;
    // Multiplies by the plain transpose, without conjugating, so the result is symmetric rather
    // than Hermitian.
    static constexpr auto syrk = cblas_zsyrk;
    static constexpr auto trsm = cblas_ztrsm;
};

}  // namespace vexor::cublasemu

#endif
