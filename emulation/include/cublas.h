/* The BLAS-on-device interface that VexorLinalg calls, as implemented by our CPU stand-in
   (libcublasemu). Written from the interface facts: status codes, the complex types and the
   77 functions the binding uses. Column-major storage throughout. */
#ifndef VEXOR_EMU_CUBLAS_H
#define VEXOR_EMU_CUBLAS_H

#ifdef __cplusplus
extern "C" {
#endif

/* Lets C and C++ callers run BLAS routines on vectors and matrices held in device memory. A caller
   starts the library, allocates device memory, copies operands in, runs the compute routines on
   the device pointers, then copies results out and frees the memory. Set-up, memory and transfer
   calls return a status directly. The compute routines return nothing, or a position in the case
   of the index searches, so a caller learns of their failures through cublasGetError. C linkage
   gives both languages the same symbol names. */
typedef int cublasStatus;

/* The values have gaps (1 is followed by 3, and 3 by 7), so code that turns a status into text
   must switch on it rather than index an array. */
#define CUBLAS_STATUS_SUCCESS 0
#define CUBLAS_STATUS_NOT_INITIALIZED 1
#define CUBLAS_STATUS_ALLOC_FAILED 3
#define CUBLAS_STATUS_INVALID_VALUE 7
#define CUBLAS_STATUS_ARCH_MISMATCH 8
#define CUBLAS_STATUS_MAPPING_ERROR 11
#define CUBLAS_STATUS_EXECUTION_FAILED 13
#define CUBLAS_STATUS_INTERNAL_ERROR 14

/* Real part in x, imaginary part in y, so an array interleaves the two: 8 bytes per
   single-precision element, 16 per double-precision one. Strides and leading dimensions count
   whole pairs, not their parts. */
typedef struct { float x, y; } cuComplex;
typedef struct { double x, y; } cuDoubleComplex;

/* Start-up, shut-down, error query and memory. */
cublasStatus cublasInit(void);
cublasStatus cublasShutdown(void);
cublasStatus cublasGetError(void);
/* The size is the product of two ints and can exceed what an int holds: n = 600000000 with
   elemSize 8 is 4800000000 bytes, so it has to be widened before multiplying. */
cublasStatus cublasAlloc(int n, int elemSize, void** devicePtr);
cublasStatus cublasFree(void* devicePtr);

/* Transfers between host and device memory. */
cublasStatus cublasSetVector(int n, int elemSize, const void* x, int incx, void* devicePtr, int incy);
cublasStatus cublasGetVector(int n, int elemSize, const void* x, int incx, void* y, int incy);
/* Leading dimensions count elements, not bytes, and must be at least rows. With lda = 5 and
   elemSize = 4, column 2 (from 0) starts 2 * 5 * 4 = 40 bytes into A, even if only 3 rows are
   copied. */
cublasStatus cublasSetMatrix(int rows, int cols, int elemSize, const void* A, int lda, void* B, int ldb);
cublasStatus cublasGetMatrix(int rows, int cols, int elemSize, const void* A, int lda, void* B, int ldb);

/* Level 1. Index searches are 1-based. */
int cublasIsamax(int n, const float* x, int incx);
/* Compares absolute values: {3, -7, 5} gives 1 here and 2 from cublasIsamax. Because positions
   start at 1, a result of 0 is free to mean that there was no element to choose, as with n = 0. */
int cublasIsamin(int n, const float* x, int incx);
void cublasSaxpy(int n, float alpha, const float* x, int incx, float* y, int incy);
void cublasScopy(int n, const float* x, int incx, float* y, int incy);
void cublasSrot(int n, float* x, int incx, float* y, int incy, float sc, float ss);
void cublasSrotg(float* sa, float* sb, float* sc, float* ss);
/* sparam holds five values: a flag, then the 2x2 matrix by columns. The flag tells which entries
   are implied instead of read: -1 reads all four, 0 implies a unit diagonal, 1 implies
   off-diagonals of 1 and -1, and -2 means the identity. */
void cublasSrotm(int n, float* x, int incx, float* y, int incy, const float* sparam);
void cublasSrotmg(float* sd1, float* sd2, float* sx1, const float* sy1, float* sparam);
void cublasSscal(int n, float alpha, float* x, int incx);
void cublasSswap(int n, float* x, int incx, float* y, int incy);

int cublasIdamax(int n, const double* x, int incx);
int cublasIdamin(int n, const double* x, int incx);
void cublasDaxpy(int n, double alpha, const double* x, int incx, double* y, int incy);
void cublasDcopy(int n, const double* x, int incx, double* y, int incy);
void cublasDrot(int n, double* x, int incx, double* y, int incy, double sc, double ss);
void cublasDrotg(double* sa, double* sb, double* sc, double* ss);
void cublasDrotm(int n, double* x, int incx, double* y, int incy, const double* sparam);
void cublasDrotmg(double* sd1, double* sd2, double* sx1, const double* sy1, double* sparam);
void cublasDscal(int n, double alpha, double* x, int incx);
void cublasDswap(int n, double* x, int incx, double* y, int incy);

/* BLAS ranks complex elements by |x| + |y|, not by modulus: (3, 4) counts as 7 and beats (6, 0),
   although its modulus is only 5. */
int cublasIcamax(int n, const cuComplex* x, int incx);
int cublasIcamin(int n, const cuComplex* x, int incx);
void cublasCaxpy(int n, cuComplex alpha, const cuComplex* x, int incx, cuComplex* y, int incy);
void cublasCcopy(int n, const cuComplex* x, int incx, cuComplex* y, int incy);
void cublasCrot(int n, cuComplex* x, int incx, cuComplex* y, int incy, float c, cuComplex s);
void cublasCrotg(cuComplex* pca, cuComplex cb, float* psc, cuComplex* pcs);
void cublasCscal(int n, cuComplex alpha, cuComplex* x, int incx);
void cublasCsrot(int n, cuComplex* x, int incx, cuComplex* y, int incy, float c, float s);
void cublasCsscal(int n, float alpha, cuComplex* x, int incx);
void cublasCswap(int n, cuComplex* x, int incx, cuComplex* y, int incy);
void cublasZscal(int n, cuDoubleComplex alpha, cuDoubleComplex* x, int incx);

/* Level 2. */
void cublasSgbmv(char trans, int m, int n, int kl, int ku, float alpha, const float* A, int lda,
                 const float* x, int incx, float beta, float* y, int incy);
/* m and n describe A as stored, before trans applies. For m = 2 and n = 3, 'N' reads 3 elements of
   x and updates 2 of y; 'T' reads 2 and updates 3. */
void cublasSgemv(char trans, int m, int n, float alpha, const float* A, int lda, const float* x,
                 int incx, float beta, float* y, int incy);
void cublasSger(int m, int n, float alpha, const float* x, int incx, const float* y, int incy,
                float* A, int lda);
/* Only the diagonal and k neighbouring diagonals are stored, one per row of A, so lda must be at
   least k + 1. For uplo 'U', element (i, j) from 0 sits at A[k + i - j + j * lda]: with k = 2 and
   lda = 3, (1, 3) is A[9]. */
void cublasSsbmv(char uplo, int n, int k, float alpha, const float* A, int lda, const float* x,
                 int incx, float beta, float* y, int incy);
/* AP packs one triangle column by column with no gaps, hence no lda: n = 4 takes 10 values. In the
   upper form, element (i, j) from 0 is AP[i + j * (j + 1) / 2], so (1, 3) is AP[7]. */
void cublasSspmv(char uplo, int n, float alpha, const float* AP, const float* x, int incx,
                 float beta, float* y, int incy);
void cublasSspr(char uplo, int n, float alpha, const float* x, int incx, float* AP);
void cublasSspr2(char uplo, int n, float alpha, const float* x, int incx, const float* y,
                 int incy, float* AP);
void cublasSsymv(char uplo, int n, float alpha, const float* A, int lda, const float* x,
                 int incx, float beta, float* y, int incy);
void cublasSsyr(char uplo, int n, float alpha, const float* x, int incx, float* A, int lda);
void cublasSsyr2(char uplo, int n, float alpha, const float* x, int incx, const float* y,
                 int incy, float* A, int lda);
void cublasStbmv(char uplo, char trans, char diag, int n, int k, const float* A, int lda,
                 float* x, int incx);
void cublasStbsv(char uplo, char trans, char diag, int n, int k, const float* A, int lda,
                 float* x, int incx);
void cublasStpmv(char uplo, char trans, char diag, int n, const float* AP, float* x, int incx);
void cublasStpsv(char uplo, char trans, char diag, int n, const float* AP, float* x, int incx);
void cublasStrmv(char uplo, char trans, char diag, int n, const float* A, int lda, float* x,
                 int incx);
/* x enters as the right-hand side and leaves as the solution. BLAS solvers make no test for
   singularity, so a zero on the diagonal yields infinities or NaNs rather than an error. With diag
   'U' the diagonal is taken as ones and not read. */
void cublasStrsv(char uplo, char trans, char diag, int n, const float* A, int lda, float* x,
                 int incx);
void cublasDgemv(char trans, int m, int n, double alpha, const double* A, int lda,
                 const double* x, int incx, double beta, double* y, int incy);
void cublasDger(int m, int n, double alpha, const double* x, int incx, const double* y,
                int incy, double* A, int lda);
void cublasDsyr(char uplo, int n, double alpha, const double* x, int incx, double* A, int lda);
void cublasDtrsv(char uplo, char trans, char diag, int n, const double* A, int lda, double* x,
                 int incx);
void cublasZgemv(char trans, int m, int n, cuDoubleComplex alpha, const cuDoubleComplex* A,
                 int lda, const cuDoubleComplex* x, int incx, cuDoubleComplex beta,
                 cuDoubleComplex* y, int incy);

/* Level 3. */
void cublasSgemm(char transa, char transb, int m, int n, int k, float alpha, const float* A,
                 int lda, const float* B, int ldb, float beta, float* C, int ldc);
/* side decides the order of the symmetric A: m by m for 'L', where it multiplies B from the left,
   and n by n for 'R'. The least valid lda follows from that. */
void cublasSsymm(char side, char uplo, int m, int n, float alpha, const float* A, int lda,
                 const float* B, int ldb, float beta, float* C, int ldc);
void cublasSsyrk(char uplo, char trans, int n, int k, float alpha, const float* A, int lda,
                 float beta, float* C, int ldc);
void cublasSsyr2k(char uplo, char trans, int n, int k, float alpha, const float* A, int lda,
                  const float* B, int ldb, float beta, float* C, int ldc);
void cublasStrmm(char side, char uplo, char transa, char diag, int m, int n, float alpha,
                 const float* A, int lda, float* B, int ldb);
/* B is overwritten by the solution X of op(A) * X = alpha * B, or X * op(A) = alpha * B for side
   'R', so a caller that still needs the right-hand sides must copy them first. */
void cublasStrsm(char side, char uplo, char transa, char diag, int m, int n, float alpha,
                 const float* A, int lda, float* B, int ldb);
void cublasDgemm(char transa, char transb, int m, int n, int k, double alpha, const double* A,
                 int lda, const double* B, int ldb, double beta, double* C, int ldc);
void cublasDsymm(char side, char uplo, int m, int n, double alpha, const double* A, int lda,
                 const double* B, int ldb, double beta, double* C, int ldc);
void cublasDsyrk(char uplo, char trans, int n, int k, double alpha, const double* A, int lda,
                 double beta, double* C, int ldc);
void cublasDsyr2k(char uplo, char trans, int n, int k, double alpha, const double* A, int lda,
                  const double* B, int ldb, double beta, double* C, int ldc);
void cublasDtrmm(char side, char uplo, char transa, char diag, int m, int n, double alpha,
                 const double* A, int lda, double* B, int ldb);
void cublasDtrsm(char side, char uplo, char transa, char diag, int m, int n, double alpha,
                 const double* A, int lda, double* B, int ldb);
/* For complex data 'T' and 'C' differ, since 'C' also conjugates. op(A) is m by k, so A needs lda
   of at least m for 'N' but at least k otherwise. */
void cublasCgemm(char transa, char transb, int m, int n, int k, cuComplex alpha,
                 const cuComplex* A, int lda, const cuComplex* B, int ldb, cuComplex beta,
                 cuComplex* C, int ldc);
void cublasZgemm(char transa, char transb, int m, int n, int k, cuDoubleComplex alpha,
                 const cuDoubleComplex* A, int lda, const cuDoubleComplex* B, int ldb,
                 cuDoubleComplex beta, cuDoubleComplex* C, int ldc);
/* Uses the plain transpose, without conjugation, so C is symmetric rather than Hermitian and its
   diagonal may have imaginary parts. Only the triangle named by uplo is updated. */
void cublasZsyrk(char uplo, char trans, int n, int k, cuDoubleComplex alpha,
                 const cuDoubleComplex* A, int lda, cuDoubleComplex beta, cuDoubleComplex* C,
                 int ldc);
void cublasZtrsm(char side, char uplo, char transa, char diag, int m, int n,
                 cuDoubleComplex alpha, const cuDoubleComplex* A, int lda, cuDoubleComplex* B,
                 int ldb);

#ifdef __cplusplus
}
#endif

#endif
