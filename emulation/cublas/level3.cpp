// Level 3: matrix-matrix operations. Arguments are checked as reference BLAS checks them, then
// empty work returns, then the footprint of every matrix, in the shape its option letters give
// it, is checked against the heap.
#include "backend.h"
#include "call.h"

namespace vexor::cublasemu {
namespace {

constexpr auto kOrder = CblasColMajor;

// C := alpha op(A) op(B) + beta C, C m x n, op(A) m x k, op(B) k x n.
template <class T>
void gemm(char transa, char transb, int m, int n, int k, T alpha, const T* A, int lda, const T* B, int ldb,
          T beta, T* C, int ldc) {
    Call call;
    CBLAS_TRANSPOSE opA = call.trans<T>(transa);
    CBLAS_TRANSPOSE opB = call.trans<T>(transb);
    Shape a = shapeOf(opA, m, k);
    Shape b = shapeOf(opB, k, n);
    call.require(m >= 0 && n >= 0 && k >= 0);
    call.require(leadingOk(lda, a.rows) && leadingOk(ldb, b.rows) && leadingOk(ldc, m));
    call.quickReturnIf(m == 0 || n == 0 || ((isZero(alpha) || k == 0) && isOne(beta)));
    call.matrix(A, a, lda);
    call.matrix(B, b, ldb);
    call.matrix(C, {m, n}, ldc);
    call.run([&] {
        Blas<T>::gemm(kOrder, opA, opB, m, n, k, scalar(alpha), A, lda, B, ldb, scalar(beta), C, ldc);
    });
}

// C := alpha A B + beta C (left) or alpha B A + beta C (right), A symmetric, C m x n.
template <class T>
void symm(char side, char uplo, int m, int n, T alpha, const T* A, int lda, const T* B, int ldb, T beta, T* C,
          int ldc) {
    Call call;
    CBLAS_SIDE where = call.side(side);
    CBLAS_UPLO part = call.uplo(uplo);
    long long order = where == CblasLeft ? m : n;
    call.require(m >= 0 && n >= 0);
    call.require(leadingOk(lda, order) && leadingOk(ldb, m) && leadingOk(ldc, m));
    call.quickReturnIf(m == 0 || n == 0 || (isZero(alpha) && isOne(beta)));
    call.matrix(A, {order, order}, lda);
    call.matrix(B, {m, n}, ldb);
    call.matrix(C, {m, n}, ldc);
    call.run([&] {
        Blas<T>::symm(kOrder, where, part, m, n, scalar(alpha), A, lda, B, ldb, scalar(beta), C, ldc);
    });
}

// Symmetric rank-k and rank-2k updates of one triangle of C (n x n), op(A) and op(B) n x k:
// C := alpha op(A) op(A)' + beta C, C := alpha (op(A) op(B)' + op(B) op(A)') + beta C. The
// complex forms transpose without conjugating, so they refuse 'C' as reference BLAS does.
struct RankUpdate {
    CBLAS_UPLO part;
    CBLAS_TRANSPOSE op;
    Shape a;
};

template <class T>
RankUpdate rankUpdate(Call& call, char uplo, char trans, int n, int k, int ldc) {
    CBLAS_UPLO part = call.uplo(uplo);
    call.require(!isComplex<T> || upper(trans) != 'C');
    CBLAS_TRANSPOSE op = call.trans<T>(trans);
    call.require(n >= 0 && k >= 0 && leadingOk(ldc, n));
    return {part, op, shapeOf(op, n, k)};
}

template <class T>
void syrk(char uplo, char trans, int n, int k, T alpha, const T* A, int lda, T beta, T* C, int ldc) {
    Call call;
    RankUpdate r = rankUpdate<T>(call, uplo, trans, n, k, ldc);
    call.require(leadingOk(lda, r.a.rows));
    call.quickReturnIf(n == 0 || ((isZero(alpha) || k == 0) && isOne(beta)));
    call.matrix(A, r.a, lda);
    call.matrix(C, {n, n}, ldc);
    call.run([&] { Blas<T>::syrk(kOrder, r.part, r.op, n, k, scalar(alpha), A, lda, scalar(beta), C, ldc); });
}

template <class T>
void syr2k(char uplo, char trans, int n, int k, T alpha, const T* A, int lda, const T* B, int ldb, T beta,
           T* C, int ldc) {
    Call call;
    RankUpdate r = rankUpdate<T>(call, uplo, trans, n, k, ldc);
    call.require(leadingOk(lda, r.a.rows) && leadingOk(ldb, r.a.rows));
    call.quickReturnIf(n == 0 || ((isZero(alpha) || k == 0) && isOne(beta)));
    call.matrix(A, r.a, lda);
    call.matrix(B, r.a, ldb);
    call.matrix(C, {n, n}, ldc);
    call.run([&] {
        Blas<T>::syr2k(kOrder, r.part, r.op, n, k, scalar(alpha), A, lda, B, ldb, scalar(beta), C, ldc);
    });
}

// B := alpha op(A) B, alpha B op(A) (trmm) or the solves of op(A) X = alpha B, X op(A) = alpha B
// (trsm), with A triangular and B m x n; the kernel decides which.
template <class T, class Kernel>
void triangular(Kernel kernel, char side, char uplo, char transa, char diag, int m, int n, T alpha,
                const T* A, int lda, T* B, int ldb) {
    Call call;
    CBLAS_SIDE where = call.side(side);
    CBLAS_UPLO part = call.uplo(uplo);
    CBLAS_TRANSPOSE op = call.trans<T>(transa);
    CBLAS_DIAG unit = call.diag(diag);
    long long order = where == CblasLeft ? m : n;
    call.require(m >= 0 && n >= 0 && leadingOk(lda, order) && leadingOk(ldb, m));
    call.quickReturnIf(m == 0 || n == 0);
    call.matrix(A, {order, order}, lda);
    call.matrix(B, {m, n}, ldb);
    call.run([&] { kernel(kOrder, where, part, op, unit, m, n, scalar(alpha), A, lda, B, ldb); });
}

}  // namespace
}  // namespace vexor::cublasemu

using namespace vexor::cublasemu;
using Cx = cuComplex;
using Z = cuDoubleComplex;

extern "C" {

void cublasSgemm(char transa, char transb, int m, int n, int k, float alpha, const float* A, int lda,
                 const float* B, int ldb, float beta, float* C, int ldc) {
    gemm(transa, transb, m, n, k, alpha, A, lda, B, ldb, beta, C, ldc);
}
void cublasDgemm(char transa, char transb, int m, int n, int k, double alpha, const double* A, int lda,
                 const double* B, int ldb, double beta, double* C, int ldc) {
    gemm(transa, transb, m, n, k, alpha, A, lda, B, ldb, beta, C, ldc);
}
void cublasCgemm(char transa, char transb, int m, int n, int k, Cx alpha, const Cx* A, int lda, const Cx* B,
                 int ldb, Cx beta, Cx* C, int ldc) {
    gemm(transa, transb, m, n, k, alpha, A, lda, B, ldb, beta, C, ldc);
}
void cublasZgemm(char transa, char transb, int m, int n, int k, Z alpha, const Z* A, int lda, const Z* B,
                 int ldb, Z beta, Z* C, int ldc) {
    gemm(transa, transb, m, n, k, alpha, A, lda, B, ldb, beta, C, ldc);
}

void cublasSsymm(char side, char uplo, int m, int n, float alpha, const float* A, int lda, const float* B,
                 int ldb, float beta, float* C, int ldc) {
    symm(side, uplo, m, n, alpha, A, lda, B, ldb, beta, C, ldc);
}
void cublasDsymm(char side, char uplo, int m, int n, double alpha, const double* A, int lda, const double* B,
                 int ldb, double beta, double* C, int ldc) {
    symm(side, uplo, m, n, alpha, A, lda, B, ldb, beta, C, ldc);
}

void cublasSsyrk(char uplo, char trans, int n, int k, float alpha, const float* A, int lda, float beta,
                 float* C, int ldc) {
    syrk(uplo, trans, n, k, alpha, A, lda, beta, C, ldc);
}
void cublasDsyrk(char uplo, char trans, int n, int k, double alpha, const double* A, int lda, double beta,
                 double* C, int ldc) {
    syrk(uplo, trans, n, k, alpha, A, lda, beta, C, ldc);
}
void cublasZsyrk(char uplo, char trans, int n, int k, Z alpha, const Z* A, int lda, Z beta, Z* C, int ldc) {
    syrk(uplo, trans, n, k, alpha, A, lda, beta, C, ldc);
}

void cublasSsyr2k(char uplo, char trans, int n, int k, float alpha, const float* A, int lda, const float* B,
                  int ldb, float beta, float* C, int ldc) {
    syr2k(uplo, trans, n, k, alpha, A, lda, B, ldb, beta, C, ldc);
}
void cublasDsyr2k(char uplo, char trans, int n, int k, double alpha, const double* A, int lda,
                  const double* B, int ldb, double beta, double* C, int ldc) {
    syr2k(uplo, trans, n, k, alpha, A, lda, B, ldb, beta, C, ldc);
}

void cublasStrmm(char side, char uplo, char transa, char diag, int m, int n, float alpha, const float* A,
                 int lda, float* B, int ldb) {
    triangular(Blas<float>::trmm, side, uplo, transa, diag, m, n, alpha, A, lda, B, ldb);
}
void cublasDtrmm(char side, char uplo, char transa, char diag, int m, int n, double alpha, const double* A,
                 int lda, double* B, int ldb) {
    triangular(Blas<double>::trmm, side, uplo, transa, diag, m, n, alpha, A, lda, B, ldb);
}
void cublasStrsm(char side, char uplo, char transa, char diag, int m, int n, float alpha, const float* A,
                 int lda, float* B, int ldb) {
    triangular(Blas<float>::trsm, side, uplo, transa, diag, m, n, alpha, A, lda, B, ldb);
}
void cublasDtrsm(char side, char uplo, char transa, char diag, int m, int n, double alpha, const double* A,
                 int lda, double* B, int ldb) {
    triangular(Blas<double>::trsm, side, uplo, transa, diag, m, n, alpha, A, lda, B, ldb);
}
void cublasZtrsm(char side, char uplo, char transa, char diag, int m, int n, Z alpha, const Z* A, int lda,
                 Z* B, int ldb) {
    triangular(Blas<Z>::trsm, side, uplo, transa, diag, m, n, alpha, A, lda, B, ldb);
}

}  // extern "C"
