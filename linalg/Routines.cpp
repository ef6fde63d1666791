// Every CUBLAS routine entry point of the BLAS binding, one row each: the routine and the
// names of its Java parameters, in Java order. The course they all follow, and the kinds
// that their prototypes give their parameters, are in RoutineWrapper.hpp.
#include <cublas.h>

#include "RoutineWrapper.hpp"
#include "vexor_vexorlinalg_VexorLinalg.h"

namespace {

using routine::DevicePointer;
using routine::Kinds;
using routine::Number;
using routine::RotationParameters;
using routine::ScalarByAddress;
using routine::ScalarCell;

// The modified rotations: the parameter array only read by the apply routines, and written
// with the three scalar cells by the construct routines; sy1 reaches CUBLAS by address.
template <typename T>
using ApplyRotationKinds = Kinds<Number<int>, DevicePointer<T*>, Number<int>, DevicePointer<T*>, Number<int>,
                                 RotationParameters<T, false>>;
// The order here is both the Java parameter order and the CUBLAS argument order: sd1, sd2, sx1,
// sy1, sparam. The list is spelled out because KindsOf would turn all five pointer parameters into
// DevicePointer, while these are host values. The `true` makes release copy the five parameters
// back to Java with mode 0; `false` would discard what CUBLAS computed. Arrays are obtained left
// to right, so if sparam is refused, the three cells already held are released with JNI_ABORT and
// Java's values stay as they were. After a call, sparam goes back in the first pass and the cells
// in the second.
template <typename T>
using ConstructRotationKinds =
    Kinds<ScalarCell<T>, ScalarCell<T>, ScalarCell<T>, ScalarByAddress<T>, RotationParameters<T, true>>;

}  // namespace

// ---- level 3 -------------------------------------------------------------------------------------
VEXOR_ROUTINE(cublasSgemm, transa, transb, m, n, k, alpha, A, lda, B, ldb, beta, C, ldc)
VEXOR_ROUTINE(cublasDgemm, transa, transb, m, n, k, alpha, A, lda, B, ldb, beta, C, ldc)
VEXOR_ROUTINE(cublasCgemm, transa, transb, m, n, k, alpha, A, lda, B, ldb, beta, C, ldc)
VEXOR_ROUTINE(cublasZgemm, transa, transb, m, n, k, alpha, A, lda, B, ldb, beta, C, ldc)
VEXOR_ROUTINE(cublasSsymm, side, uplo, m, n, alpha, A, lda, B, ldb, beta, C, ldc)
VEXOR_ROUTINE(cublasDsymm, side, uplo, m, n, alpha, A, lda, B, ldb, beta, C, ldc)
VEXOR_ROUTINE(cublasSsyrk, uplo, trans, n, k, alpha, A, lda, beta, C, ldc)
VEXOR_ROUTINE(cublasDsyrk, uplo, trans, n, k, alpha, A, lda, beta, C, ldc)
VEXOR_ROUTINE(cublasZsyrk, uplo, trans, n, k, alpha, A, lda, beta, C, ldc)
VEXOR_ROUTINE(cublasSsyr2k, uplo, trans, n, k, alpha, A, lda, B, ldb, beta, C, ldc)
VEXOR_ROUTINE(cublasDsyr2k, uplo, trans, n, k, alpha, A, lda, B, ldb, beta, C, ldc)
VEXOR_ROUTINE(cublasStrmm, side, uplo, transa, diag, m, n, alpha, A, lda, B, ldb)
VEXOR_ROUTINE(cublasDtrmm, side, uplo, transa, diag, m, n, alpha, A, lda, B, ldb)
VEXOR_ROUTINE(cublasStrsm, side, uplo, transa, diag, m, n, alpha, A, lda, B, ldb)
VEXOR_ROUTINE(cublasDtrsm, side, uplo, transa, diag, m, n, alpha, A, lda, B, ldb)
VEXOR_ROUTINE(cublasZtrsm, side, uplo, transa, diag, m, n, alpha, A, lda, B, ldb)

// ---- level 2 -------------------------------------------------------------------------------------
VEXOR_ROUTINE(cublasSgemv, trans, m, n, alpha, A, lda, x, incx, beta, y, incy)
VEXOR_ROUTINE(cublasSgbmv, trans, m, n, kl, ku, alpha, A, lda, x, incx, beta, y, incy)
VEXOR_ROUTINE(cublasSsymv, uplo, n, alpha, A, lda, x, incx, beta, y, incy)
VEXOR_ROUTINE(cublasSsbmv, uplo, n, k, alpha, A, lda, x, incx, beta, y, incy)
VEXOR_ROUTINE(cublasSspmv, uplo, n, alpha, AP, x, incx, beta, y, incy)
VEXOR_ROUTINE(cublasStrmv, uplo, trans, diag, n, A, lda, x, incx)
VEXOR_ROUTINE(cublasStbmv, uplo, trans, diag, n, k, A, lda, x, incx)
VEXOR_ROUTINE(cublasStpmv, uplo, trans, diag, n, AP, x, incx)
VEXOR_ROUTINE(cublasStrsv, uplo, trans, diag, n, A, lda, x, incx)
VEXOR_ROUTINE(cublasStbsv, uplo, trans, diag, n, k, A, lda, x, incx)
VEXOR_ROUTINE(cublasStpsv, uplo, trans, diag, n, AP, x, incx)
VEXOR_ROUTINE(cublasSger, m, n, alpha, x, incx, y, incy, A, lda)
VEXOR_ROUTINE(cublasSsyr, uplo, n, alpha, x, incx, A, lda)
VEXOR_ROUTINE(cublasSspr, uplo, n, alpha, x, incx, AP)
VEXOR_ROUTINE(cublasSsyr2, uplo, n, alpha, x, incx, y, incy, A, lda)
VEXOR_ROUTINE(cublasSspr2, uplo, n, alpha, x, incx, y, incy, AP)
VEXOR_ROUTINE(cublasDgemv, trans, m, n, alpha, A, lda, x, incx, beta, y, incy)
VEXOR_ROUTINE(cublasDtrsv, uplo, trans, diag, n, A, lda, x, incx)
VEXOR_ROUTINE(cublasDger, m, n, alpha, x, incx, y, incy, A, lda)
VEXOR_ROUTINE(cublasDsyr, uplo, n, alpha, x, incx, A, lda)
VEXOR_ROUTINE(cublasZgemv, trans, m, n, alpha, A, lda, x, incx, beta, y, incy)

// ---- level 1 -------------------------------------------------------------------------------------
VEXOR_ROUTINE(cublasIsamax, n, x, incx)
VEXOR_ROUTINE(cublasIsamin, n, x, incx)
VEXOR_ROUTINE(cublasIdamax, n, x, incx)
VEXOR_ROUTINE(cublasIdamin, n, x, incx)
VEXOR_ROUTINE(cublasIcamax, n, x, incx)
VEXOR_ROUTINE(cublasIcamin, n, x, incx)
VEXOR_ROUTINE(cublasSswap, n, x, incx, y, incy)
VEXOR_ROUTINE(cublasDswap, n, x, incx, y, incy)
VEXOR_ROUTINE(cublasCswap, n, x, incx, y, incy)
VEXOR_ROUTINE(cublasScopy, n, x, incx, y, incy)
VEXOR_ROUTINE(cublasDcopy, n, x, incx, y, incy)
VEXOR_ROUTINE(cublasCcopy, n, x, incx, y, incy)
VEXOR_ROUTINE(cublasSscal, n, alpha, x, incx)
VEXOR_ROUTINE(cublasDscal, n, alpha, x, incx)
VEXOR_ROUTINE(cublasCscal, n, alpha, x, incx)
VEXOR_ROUTINE(cublasCsscal, n, alpha, x, incx)
VEXOR_ROUTINE(cublasZscal, n, alpha, x, incx)
VEXOR_ROUTINE(cublasSaxpy, n, alpha, x, incx, y, incy)
VEXOR_ROUTINE(cublasDaxpy, n, alpha, x, incx, y, incy)
VEXOR_ROUTINE(cublasCaxpy, n, alpha, x, incx, y, incy)
VEXOR_ROUTINE(cublasSrot, n, x, incx, y, incy, c, s)
VEXOR_ROUTINE(cublasDrot, n, x, incx, y, incy, c, s)
VEXOR_ROUTINE(cublasCsrot, n, x, incx, y, incy, c, s)
VEXOR_ROUTINE(cublasCrot, n, x, incx, y, incy, c, s)
VEXOR_ROUTINE_WITH_KINDS(cublasSrotg, routine::LentScalarKindsOf<decltype(cublasSrotg)>, sa, sb, sc, ss)
VEXOR_ROUTINE_WITH_KINDS(cublasDrotg, routine::LentScalarKindsOf<decltype(cublasDrotg)>, sa, sb, sc, ss)
VEXOR_ROUTINE_WITH_KINDS(cublasCrotg, routine::LentScalarKindsOf<decltype(cublasCrotg)>, pca, cb, psc, pcs)

// ---- modified rotations ------------------------------------------------------------------------------
VEXOR_ROUTINE_WITH_KINDS(cublasSrotm, ApplyRotationKinds<float>, n, x, incx, y, incy, sparam)
VEXOR_ROUTINE_WITH_KINDS(cublasDrotm, ApplyRotationKinds<double>, n, x, incx, y, incy, sparam)
VEXOR_ROUTINE_WITH_KINDS(cublasSrotmg, ConstructRotationKinds<float>, sd1, sd2, sx1, sy1, sparam)
VEXOR_ROUTINE_WITH_KINDS(cublasDrotmg, ConstructRotationKinds<double>, sd1, sd2, sx1, sy1, sparam)
