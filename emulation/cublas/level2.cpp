// Level 2: matrix-vector operations. Arguments are checked as reference BLAS checks them, then
// empty work returns, then every matrix and vector footprint is checked against the heap. A band
// matrix is checked over its whole band storage (band rows x n with the given lda), a packed one
// over its n(n+1)/2 elements.
#include "backend.h"
#include "call.h"

namespace vexor::cublasemu {
namespace {

constexpr auto kOrder = CblasColMajor;

// y := alpha op(A) x + beta y, A m x n.
template <class T>
void gemv(char trans, int m, int n, T alpha, const T* A, int lda, const T* x, int incx, T beta, T* y,
          int incy) {
    Call call;
    CBLAS_TRANSPOSE op = call.trans<T>(trans);
    call.require(m >= 0 && n >= 0 && leadingOk(lda, m) && incx != 0 && incy != 0);
    call.quickReturnIf(m == 0 || n == 0 || (isZero(alpha) && isOne(beta)));
    Shape opA = shapeOf(op, m, n);
    call.matrix(A, {m, n}, lda);
    call.vector(x, opA.cols, incx);
    call.vector(y, opA.rows, incy);
    call.run([&] { Blas<T>::gemv(kOrder, op, m, n, scalar(alpha), A, lda, x, incx, scalar(beta), y, incy); });
}

// The same with A a band of kl sub- and ku super-diagonals.
template <class T>
void gbmv(char trans, int m, int n, int kl, int ku, T alpha, const T* A, int lda, const T* x, int incx,
          T beta, T* y, int incy) {
    Call call;
    CBLAS_TRANSPOSE op = call.trans<T>(trans);
    long long bandRows = 1LL + kl + ku;
    call.require(m >= 0 && n >= 0 && kl >= 0 && ku >= 0 && lda >= bandRows && incx != 0 && incy != 0);
    call.quickReturnIf(m == 0 || n == 0 || (isZero(alpha) && isOne(beta)));
    Shape opA = shapeOf(op, m, n);
    call.matrix(A, {bandRows, n}, lda);
    call.vector(x, opA.cols, incx);
    call.vector(y, opA.rows, incy);
    call.run([&] {
        Blas<T>::gbmv(kOrder, op, m, n, kl, ku, scalar(alpha), A, lda, x, incx, scalar(beta), y, incy);
    });
}

// A := alpha x y' + A, A m x n.
template <class T>
void ger(int m, int n, T alpha, const T* x, int incx, const T* y, int incy, T* A, int lda) {
    Call call;
    call.require(m >= 0 && n >= 0 && incx != 0 && incy != 0 && leadingOk(lda, m));
    call.quickReturnIf(m == 0 || n == 0 || isZero(alpha));
    call.vector(x, m, incx);
    call.vector(y, n, incy);
    call.matrix(A, {m, n}, lda);
    call.run([&] { Blas<T>::ger(kOrder, m, n, scalar(alpha), x, incx, y, incy, A, lda); });
}

// y := alpha A x + beta y with A symmetric, stored as one triangle of n x n (symv), as a band of
// k off-diagonals (sbmv) or packed (spmv).
template <class T>
void symv(char uplo, int n, T alpha, const T* A, int lda, const T* x, int incx, T beta, T* y, int incy) {
    Call call;
    CBLAS_UPLO part = call.uplo(uplo);
    call.require(n >= 0 && leadingOk(lda, n) && incx != 0 && incy != 0);
    call.quickReturnIf(n == 0 || (isZero(alpha) && isOne(beta)));
    call.matrix(A, {n, n}, lda);
    call.vector(x, n, incx);
    call.vector(y, n, incy);
    call.run([&] { Blas<T>::symv(kOrder, part, n, scalar(alpha), A, lda, x, incx, scalar(beta), y, incy); });
}

template <class T>
void sbmv(char uplo, int n, int k, T alpha, const T* A, int lda, const T* x, int incx, T beta, T* y,
          int incy) {
    Call call;
    CBLAS_UPLO part = call.uplo(uplo);
    call.require(n >= 0 && k >= 0 && lda >= k + 1LL && incx != 0 && incy != 0);
    call.quickReturnIf(n == 0 || (isZero(alpha) && isOne(beta)));
    call.matrix(A, {k + 1LL, n}, lda);
    call.vector(x, n, incx);
    call.vector(y, n, incy);
    call.run(
        [&] { Blas<T>::sbmv(kOrder, part, n, k, scalar(alpha), A, lda, x, incx, scalar(beta), y, incy); });
}

template <class T>
void spmv(char uplo, int n, T alpha, const T* AP, const T* x, int incx, T beta, T* y, int incy) {
    Call call;
    CBLAS_UPLO part = call.uplo(uplo);
    call.require(n >= 0 && incx != 0 && incy != 0);
    call.quickReturnIf(n == 0 || (isZero(alpha) && isOne(beta)));
    call.packed(AP, n);
    call.vector(x, n, incx);
    call.vector(y, n, incy);
    call.run([&] { Blas<T>::spmv(kOrder, part, n, scalar(alpha), AP, x, incx, scalar(beta), y, incy); });
}

// Symmetric rank-1 and rank-2 updates: A := alpha x x' + A, A := alpha (x y' + y x') + A, on
// one triangle of a dense (syr, syr2) or packed (spr, spr2) A.
template <class T>
void syr(char uplo, int n, T alpha, const T* x, int incx, T* A, int lda) {
    Call call;
    CBLAS_UPLO part = call.uplo(uplo);
    call.require(n >= 0 && incx != 0 && leadingOk(lda, n));
    call.quickReturnIf(n == 0 || isZero(alpha));
    call.vector(x, n, incx);
    call.matrix(A, {n, n}, lda);
    call.run([&] { Blas<T>::syr(kOrder, part, n, scalar(alpha), x, incx, A, lda); });
}

template <class T>
void syr2(char uplo, int n, T alpha, const T* x, int incx, const T* y, int incy, T* A, int lda) {
    Call call;
    CBLAS_UPLO part = call.uplo(uplo);
    call.require(n >= 0 && incx != 0 && incy != 0 && leadingOk(lda, n));
    call.quickReturnIf(n == 0 || isZero(alpha));
    call.vector(x, n, incx);
    call.vector(y, n, incy);
    call.matrix(A, {n, n}, lda);
    call.run([&] { Blas<T>::syr2(kOrder, part, n, scalar(alpha), x, incx, y, incy, A, lda); });
}

template <class T>
void spr(char uplo, int n, T alpha, const T* x, int incx, T* AP) {
    Call call;
    CBLAS_UPLO part = call.uplo(uplo);
    call.require(n >= 0 && incx != 0);
    call.quickReturnIf(n == 0 || isZero(alpha));
    call.vector(x, n, incx);
    call.packed(AP, n);
    call.run([&] { Blas<T>::spr(kOrder, part, n, scalar(alpha), x, incx, AP); });
}

template <class T>
void spr2(char uplo, int n, T alpha, const T* x, int incx, const T* y, int incy, T* AP) {
    Call call;
    CBLAS_UPLO part = call.uplo(uplo);
    call.require(n >= 0 && incx != 0 && incy != 0);
    call.quickReturnIf(n == 0 || isZero(alpha));
    call.vector(x, n, incx);
    call.vector(y, n, incy);
    call.packed(AP, n);
    call.run([&] { Blas<T>::spr2(kOrder, part, n, scalar(alpha), x, incx, y, incy, AP); });
}

// Triangular products and solves, x := op(A) x or x := op(A)^-1 x, with the kernel (mv or sv)
// given: A dense n x n, a band of k off-diagonals, or packed.
struct Triangle {
    CBLAS_UPLO part;
    CBLAS_TRANSPOSE op;
    CBLAS_DIAG diag;
};

template <class T>
Triangle triangle(Call& call, char uplo, char trans, char diag) {
    return {call.uplo(uplo), call.trans<T>(trans), call.diag(diag)};
}

template <class T, class Kernel>
void triangular(Kernel kernel, char uplo, char trans, char diag, int n, const T* A, int lda, T* x, int incx) {
    Call call;
    Triangle t = triangle<T>(call, uplo, trans, diag);
    call.require(n >= 0 && leadingOk(lda, n) && incx != 0);
    call.quickReturnIf(n == 0);
    call.matrix(A, {n, n}, lda);
    call.vector(x, n, incx);
    call.run([&] { kernel(kOrder, t.part, t.op, t.diag, n, A, lda, x, incx); });
}

template <class T, class Kernel>
void triangularBand(Kernel kernel, char uplo, char trans, char diag, int n, int k, const T* A, int lda, T* x,
                    int incx) {
    Call call;
    Triangle t = triangle<T>(call, uplo, trans, diag);
    call.require(n >= 0 && k >= 0 && lda >= k + 1LL && incx != 0);
    call.quickReturnIf(n == 0);
    call.matrix(A, {k + 1LL, n}, lda);
    call.vector(x, n, incx);
    call.run([&] { kernel(kOrder, t.part, t.op, t.diag, n, k, A, lda, x, incx); });
}

template <class T, class Kernel>
void triangularPacked(Kernel kernel, char uplo, char trans, char diag, int n, const T* AP, T* x, int incx) {
    Call call;
    Triangle t = triangle<T>(call, uplo, trans, diag);
    call.require(n >= 0 && incx != 0);
    call.quickReturnIf(n == 0);
    call.packed(AP, n);
    call.vector(x, n, incx);
    call.run([&] { kernel(kOrder, t.part, t.op, t.diag, n, AP, x, incx); });
}

}  // namespace
}  // namespace vexor::cublasemu

using namespace vexor::cublasemu;
using S = Blas<float>;
using D = Blas<double>;
using Z = cuDoubleComplex;

extern "C" {

void cublasSgemv(char trans, int m, int n, float alpha, const float* A, int lda, const float* x, int incx,
                 float beta, float* y, int incy) {
    gemv(trans, m, n, alpha, A, lda, x, incx, beta, y, incy);
}
void cublasDgemv(char trans, int m, int n, double alpha, const double* A, int lda, const double* x, int incx,
                 double beta, double* y, int incy) {
    gemv(trans, m, n, alpha, A, lda, x, incx, beta, y, incy);
}
void cublasZgemv(char trans, int m, int n, Z alpha, const Z* A, int lda, const Z* x, int incx, Z beta, Z* y,
                 int incy) {
    gemv(trans, m, n, alpha, A, lda, x, incx, beta, y, incy);
}
void cublasSgbmv(char trans, int m, int n, int kl, int ku, float alpha, const float* A, int lda,
                 const float* x, int incx, float beta, float* y, int incy) {
    gbmv(trans, m, n, kl, ku, alpha, A, lda, x, incx, beta, y, incy);
}

void cublasSger(int m, int n, float alpha, const float* x, int incx, const float* y, int incy, float* A,
                int lda) {
    ger(m, n, alpha, x, incx, y, incy, A, lda);
}
void cublasDger(int m, int n, double alpha, const double* x, int incx, const double* y, int incy, double* A,
                int lda) {
    ger(m, n, alpha, x, incx, y, incy, A, lda);
}

void cublasSsymv(char uplo, int n, float alpha, const float* A, int lda, const float* x, int incx, float beta,
                 float* y, int incy) {
    symv(uplo, n, alpha, A, lda, x, incx, beta, y, incy);
}
void cublasSsbmv(char uplo, int n, int k, float alpha, const float* A, int lda, const float* x, int incx,
                 float beta, float* y, int incy) {
    sbmv(uplo, n, k, alpha, A, lda, x, incx, beta, y, incy);
}
void cublasSspmv(char uplo, int n, float alpha, const float* AP, const float* x, int incx, float beta,
                 float* y, int incy) {
    spmv(uplo, n, alpha, AP, x, incx, beta, y, incy);
}

void cublasSsyr(char uplo, int n, float alpha, const float* x, int incx, float* A, int lda) {
    syr(uplo, n, alpha, x, incx, A, lda);
}
void cublasDsyr(char uplo, int n, double alpha, const double* x, int incx, double* A, int lda) {
    syr(uplo, n, alpha, x, incx, A, lda);
}
void cublasSsyr2(char uplo, int n, float alpha, const float* x, int incx, const float* y, int incy, float* A,
                 int lda) {
    syr2(uplo, n, alpha, x, incx, y, incy, A, lda);
}
void cublasSspr(char uplo, int n, float alpha, const float* x, int incx, float* AP) {
    spr(uplo, n, alpha, x, incx, AP);
}
void cublasSspr2(char uplo, int n, float alpha, const float* x, int incx, const float* y, int incy,
                 float* AP) {
    spr2(uplo, n, alpha, x, incx, y, incy, AP);
}

void cublasStrmv(char uplo, char trans, char diag, int n, const float* A, int lda, float* x, int incx) {
    triangular(S::trmv, uplo, trans, diag, n, A, lda, x, incx);
}
void cublasStrsv(char uplo, char trans, char diag, int n, const float* A, int lda, float* x, int incx) {
    triangular(S::trsv, uplo, trans, diag, n, A, lda, x, incx);
}
void cublasDtrsv(char uplo, char trans, char diag, int n, const double* A, int lda, double* x, int incx) {
    triangular(D::trsv, uplo, trans, diag, n, A, lda, x, incx);
}
void cublasStbmv(char uplo, char trans, char diag, int n, int k, const float* A, int lda, float* x,
                 int incx) {
    triangularBand(S::tbmv, uplo, trans, diag, n, k, A, lda, x, incx);
}
void cublasStbsv(char uplo, char trans, char diag, int n, int k, const float* A, int lda, float* x,
                 int incx) {
    triangularBand(S::tbsv, uplo, trans, diag, n, k, A, lda, x, incx);
}
void cublasStpmv(char uplo, char trans, char diag, int n, const float* AP, float* x, int incx) {
    triangularPacked(S::tpmv, uplo, trans, diag, n, AP, x, incx);
}
void cublasStpsv(char uplo, char trans, char diag, int n, const float* AP, float* x, int incx) {
    triangularPacked(S::tpsv, uplo, trans, diag, n, AP, x, incx);
}

}  // extern "C"
