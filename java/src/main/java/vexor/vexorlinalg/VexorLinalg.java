package vexor.vexorlinalg;

import vexor.NativeLibrary;
import vexor.Pointer;

/**
 * BLAS on the device: start-up, device memory, transfers, the error query and the BLAS
 * routines. Each public method calls the native method of the same name with the suffix
 * Native, which calls the library function of that name once; the print helpers
 * {@link #printMatrix} and {@link #printVector} are native methods themselves.
 *
 * <h2>Conventions of the BLAS routines</h2>
 * <ul>
 * <li>Precision: the letter after "cublas" (after "cublasI" for the index searches) names it:
 *     S float, D double, C single-precision complex ({@link cuComplex}), Z double-precision
 *     complex ({@link cuDoubleComplex}); Cs is a complex vector with real scalars.
 * <li>Matrices are column-major: element (i, j) of A lies i + j·lda elements after A, and
 *     the leading dimension lda is at least max(1, rows of A) (band and packed storage as in
 *     the standard BLAS). Vectors take every incx-th (incy-th) element; for a negative
 *     stride the Pointer designates the lowest address and the vector runs backwards.
 * <li>Options: trans (transa, transb) 'N' takes op(A) = A, 'T' Aᵀ, 'C' the conjugate
 *     transpose Aᴴ; uplo 'U' or 'L' names the triangle of a symmetric or triangular matrix
 *     that is read or updated; side 'L' puts A left of B, 'R' right of it; diag 'U' means a
 *     unit diagonal, which is not read, 'N' a general one.
 * <li>Memory: every matrix and vector Pointer designates device memory from
 *     {@link #cublasAlloc}, moved by its byte offset. Host memory is taken only by the
 *     rotation constructions (the Pointers of rotg, the Java arrays of rotmg) and by the
 *     parameter array of rotm.
 * <li>Failure: the routines return nothing (the index searches an index). CUBLAS records
 *     its error, which {@link #cublasGetError} returns and clears: CUBLAS_STATUS_INVALID_VALUE
 *     for a negative size, an unknown option character, a leading dimension below its
 *     minimum or a zero stride in level 2 (level 1 checks nothing), and, on the emulation,
 *     CUBLAS_STATUS_EXECUTION_FAILED for a device range outside every allocation, in which
 *     case nothing is touched. A null Pointer, array or complex scalar raises a
 *     NullPointerException ("Parameter 'A' is null for cublasSgemm") and CUBLAS is not
 *     called. Host memory that cannot serve (a rotg Pointer too small for its scalar, a
 *     rotm or rotmg array of the wrong length) is not used: the call does nothing and
 *     {@link #cublasGetError} reports {@link #LINALG_BINDING_ERROR}.
 * </ul>
 * The other calls return a status: {@link #CUBLAS_STATUS_SUCCESS}, another CUBLAS status, or
 * {@link #LINALG_BINDING_ERROR} together with a NullPointerException for a null Pointer. The
 * host side of a transfer may be any Pointer (a native host address, a Java array or
 * buffer, a table of Pointers); one too small for the transfer is refused with
 * {@link #LINALG_BINDING_ERROR} and nothing is copied.
 *
 * <p>The library is libVexorLinalg.so, found on java.library.path; the system property
 * {@code vexor.linalg.library} may name the library file, or the folder that holds it (for
 * instance the folder of the device variant).
 */
public final class VexorLinalg {
    /** The binding's own status: a null parameter or a Java array that could not be used. */
    public static final int LINALG_BINDING_ERROR = 0x10000001;

    /** The call succeeded. */
    public static final int CUBLAS_STATUS_SUCCESS = 0;
    /** CUBLAS is not started: {@link #cublasInit} was not called, or failed. */
    public static final int CUBLAS_STATUS_NOT_INITIALIZED = 1;
    /** Device memory could not be allocated. */
    public static final int CUBLAS_STATUS_ALLOC_FAILED = 3;
    /** An argument out of range: a negative size, a bad option, a small leading dimension. */
    public static final int CUBLAS_STATUS_INVALID_VALUE = 7;
    /** The device lacks a feature the call needs, such as double precision. */
    public static final int CUBLAS_STATUS_ARCH_MISMATCH = 8;
    /** A transfer could not reach its device or host memory. */
    public static final int CUBLAS_STATUS_MAPPING_ERROR = 11;
    /** A routine failed to run on the device. */
    public static final int CUBLAS_STATUS_EXECUTION_FAILED = 13;
    /** An internal CUBLAS operation failed. */
    public static final int CUBLAS_STATUS_INTERNAL_ERROR = 14;

    static {
        NativeLibrary.load("VexorLinalg", "vexor.linalg.library");
    }

    private VexorLinalg() {}

    // ---- log level -------------------------------------------------------------------------

    /**
     * Sets the library's log level: 0 silences it, 1 errors, 3 calls, 5 life cycle, 6 memory.
     *
     * @param level the new level; any value is accepted
     */
    public static void setLogLevel(int level) { setLogLevelNative(level); }

    // ---- start-up, error query, memory -------------------------------------------------------

    /**
     * Starts CUBLAS; call it before any other CUBLAS call.
     *
     * @return CUBLAS's status
     */
    public static int cublasInit() { return cublasInitNative(); }

    /**
     * Shuts CUBLAS down and releases what it holds.
     *
     * @return CUBLAS's status
     */
    public static int cublasShutdown() { return cublasShutdownNative(); }

    /**
     * The pending error: CUBLAS's own, else the binding's; reading it clears it.
     *
     * @return a CUBLAS status, {@link #LINALG_BINDING_ERROR}, or 0 when nothing is pending
     */
    public static int cublasGetError() { return cublasGetErrorNative(); }

    /**
     * Allocates n elements of elemSize bytes of device memory into devicePtr.
     *
     * @param n number of elements, at least 1
     * @param elemSize bytes per element, at least 1
     * @param devicePtr receives the device address (and a byte offset of 0) on success
     * @return CUBLAS's status, or {@link #LINALG_BINDING_ERROR} for a null devicePtr
     */
    public static int cublasAlloc(int n, int elemSize, Pointer devicePtr) {
        return cublasAllocNative(n, elemSize, devicePtr);
    }

    /**
     * Frees device memory that {@link #cublasAlloc} gave; devicePtr keeps the freed address.
     *
     * @param devicePtr the device memory
     * @return CUBLAS's status, or {@link #LINALG_BINDING_ERROR} for a null devicePtr
     */
    public static int cublasFree(Pointer devicePtr) { return cublasFreeNative(devicePtr); }

    // ---- transfers -----------------------------------------------------------------------------

    /**
     * Copies a rows x cols matrix from the device (A, lda) to the host (B, ldb).
     *
     * @param rows rows of the matrix
     * @param cols columns of the matrix
     * @param elemSize bytes per element
     * @param A device source
     * @param lda leading dimension of A, in elements
     * @param B host destination
     * @param ldb leading dimension of B, in elements
     * @return CUBLAS's status, or {@link #LINALG_BINDING_ERROR} for a null or unusable Pointer
     */
    public static int cublasGetMatrix(int rows, int cols, int elemSize, Pointer A, int lda, Pointer B, int ldb) {
        return cublasGetMatrixNative(rows, cols, elemSize, A, lda, B, ldb);
    }

    /**
     * Copies a rows x cols matrix from the host (A, lda) to the device (B, ldb).
     *
     * @param rows rows of the matrix
     * @param cols columns of the matrix
     * @param elemSize bytes per element
     * @param A host source
     * @param lda leading dimension of A, in elements
     * @param B device destination
     * @param ldb leading dimension of B, in elements
     * @return CUBLAS's status, or {@link #LINALG_BINDING_ERROR} for a null or unusable Pointer
     */
    public static int cublasSetMatrix(int rows, int cols, int elemSize, Pointer A, int lda, Pointer B, int ldb) {
        return cublasSetMatrixNative(rows, cols, elemSize, A, lda, B, ldb);
    }

    /**
     * Copies n elements from the device (x, incx) to the host (y, incy).
     *
     * @param n number of elements
     * @param elemSize bytes per element
     * @param x device source
     * @param incx stride of x, at least 1
     * @param y host destination
     * @param incy stride of y, at least 1
     * @return CUBLAS's status, or {@link #LINALG_BINDING_ERROR} for a null or unusable Pointer
     */
    public static int cublasGetVector(int n, int elemSize, Pointer x, int incx, Pointer y, int incy) {
        return cublasGetVectorNative(n, elemSize, x, incx, y, incy);
    }

    /**
     * Copies n elements from the host (x, incx) to the device (y, incy).
     *
     * @param n number of elements
     * @param elemSize bytes per element
     * @param x host source
     * @param incx stride of x, at least 1
     * @param y device destination
     * @param incy stride of y, at least 1
     * @return CUBLAS's status, or {@link #LINALG_BINDING_ERROR} for a null or unusable Pointer
     */
    public static int cublasSetVector(int n, int elemSize, Pointer x, int incx, Pointer y, int incy) {
        return cublasSetVectorNative(n, elemSize, x, incx, y, incy);
    }

    // ---- level 3 -------------------------------------------------------------------------

    /*
     * Level 3: matrix-matrix products, rank-k and rank-2k updates and triangular solves on
     * column-major matrices in device memory. Failures are reported by {@link #cublasGetError}.
     */

    /**
     * C = alpha·op(A)·op(B) + beta·C in single precision, op(A) m×k, op(B) k×n, C m×n.
     *
     * @param transa op(A): 'N', 'T' or 'C'
     * @param transb op(B): 'N', 'T' or 'C'
     * @param m rows of op(A) and C
     * @param n columns of op(B) and C
     * @param k columns of op(A), rows of op(B)
     * @param alpha factor of the product
     * @param A device matrix
     * @param lda leading dimension of A
     * @param B device matrix
     * @param ldb leading dimension of B
     * @param beta factor of C
     * @param C device matrix, overwritten
     * @param ldc leading dimension of C
     */
    public static void cublasSgemm(char transa, char transb, int m, int n, int k, float alpha, Pointer A,
            int lda, Pointer B, int ldb, float beta, Pointer C, int ldc) {
        cublasSgemmNative(transa, transb, m, n, k, alpha, A, lda, B, ldb, beta, C, ldc);
    }

    /**
     * C = alpha·op(A)·op(B) + beta·C in double precision, op(A) m×k, op(B) k×n, C m×n.
     *
     * @param transa op(A): 'N', 'T' or 'C'
     * @param transb op(B): 'N', 'T' or 'C'
     * @param m rows of op(A) and C
     * @param n columns of op(B) and C
     * @param k columns of op(A), rows of op(B)
     * @param alpha factor of the product
     * @param A device matrix
     * @param lda leading dimension of A
     * @param B device matrix
     * @param ldb leading dimension of B
     * @param beta factor of C
     * @param C device matrix, overwritten
     * @param ldc leading dimension of C
     */
    public static void cublasDgemm(char transa, char transb, int m, int n, int k, double alpha, Pointer A,
            int lda, Pointer B, int ldb, double beta, Pointer C, int ldc) {
        cublasDgemmNative(transa, transb, m, n, k, alpha, A, lda, B, ldb, beta, C, ldc);
    }

    /**
     * C = alpha·op(A)·op(B) + beta·C on single-precision complex matrices, op(A) m×k, op(B)
     * k×n, C m×n.
     *
     * @param transa op(A): 'N', 'T' or 'C'
     * @param transb op(B): 'N', 'T' or 'C'
     * @param m rows of op(A) and C
     * @param n columns of op(B) and C
     * @param k columns of op(A), rows of op(B)
     * @param alpha factor of the product
     * @param A device matrix
     * @param lda leading dimension of A
     * @param B device matrix
     * @param ldb leading dimension of B
     * @param beta factor of C
     * @param C device matrix, overwritten
     * @param ldc leading dimension of C
     */
    public static void cublasCgemm(char transa, char transb, int m, int n, int k, cuComplex alpha, Pointer A,
            int lda, Pointer B, int ldb, cuComplex beta, Pointer C, int ldc) {
        cublasCgemmNative(transa, transb, m, n, k, alpha, A, lda, B, ldb, beta, C, ldc);
    }

    /**
     * C = alpha·op(A)·op(B) + beta·C on double-precision complex matrices, op(A) m×k, op(B)
     * k×n, C m×n.
     *
     * @param transa op(A): 'N', 'T' or 'C'
     * @param transb op(B): 'N', 'T' or 'C'
     * @param m rows of op(A) and C
     * @param n columns of op(B) and C
     * @param k columns of op(A), rows of op(B)
     * @param alpha factor of the product
     * @param A device matrix
     * @param lda leading dimension of A
     * @param B device matrix
     * @param ldb leading dimension of B
     * @param beta factor of C
     * @param C device matrix, overwritten
     * @param ldc leading dimension of C
     */
    public static void cublasZgemm(char transa, char transb, int m, int n, int k, cuDoubleComplex alpha,
            Pointer A, int lda, Pointer B, int ldb, cuDoubleComplex beta, Pointer C, int ldc) {
        cublasZgemmNative(transa, transb, m, n, k, alpha, A, lda, B, ldb, beta, C, ldc);
    }

    /**
     * C = alpha·A·B + beta·C (side 'L') or C = alpha·B·A + beta·C (side 'R') in single
     * precision, A symmetric, B and C m×n.
     *
     * @param side 'L' or 'R'
     * @param uplo the triangle of A that is read
     * @param m rows of B and C (order of A for 'L')
     * @param n columns of B and C (order of A for 'R')
     * @param alpha factor of the product
     * @param A device symmetric matrix
     * @param lda leading dimension of A
     * @param B device matrix
     * @param ldb leading dimension of B
     * @param beta factor of C
     * @param C device matrix, overwritten
     * @param ldc leading dimension of C
     */
    public static void cublasSsymm(char side, char uplo, int m, int n, float alpha, Pointer A, int lda,
            Pointer B, int ldb, float beta, Pointer C, int ldc) {
        cublasSsymmNative(side, uplo, m, n, alpha, A, lda, B, ldb, beta, C, ldc);
    }

    /**
     * C = alpha·A·B + beta·C (side 'L') or C = alpha·B·A + beta·C (side 'R') in double
     * precision, A symmetric, B and C m×n.
     *
     * @param side 'L' or 'R'
     * @param uplo the triangle of A that is read
     * @param m rows of B and C (order of A for 'L')
     * @param n columns of B and C (order of A for 'R')
     * @param alpha factor of the product
     * @param A device symmetric matrix
     * @param lda leading dimension of A
     * @param B device matrix
     * @param ldb leading dimension of B
     * @param beta factor of C
     * @param C device matrix, overwritten
     * @param ldc leading dimension of C
     */
    public static void cublasDsymm(char side, char uplo, int m, int n, double alpha, Pointer A, int lda,
            Pointer B, int ldb, double beta, Pointer C, int ldc) {
        cublasDsymmNative(side, uplo, m, n, alpha, A, lda, B, ldb, beta, C, ldc);
    }

    /**
     * C = alpha·A·Aᵀ + beta·C (trans 'N', A n×k) or C = alpha·Aᵀ·A + beta·C (trans 'T', A
     * k×n) in single precision, C n×n symmetric.
     *
     * @param uplo the triangle of C that is updated
     * @param trans 'N' or 'T'
     * @param n order of C
     * @param k columns of A for 'N', rows for 'T'
     * @param alpha factor of the product
     * @param A device matrix
     * @param lda leading dimension of A
     * @param beta factor of C
     * @param C device symmetric matrix, its uplo triangle overwritten
     * @param ldc leading dimension of C
     */
    public static void cublasSsyrk(char uplo, char trans, int n, int k, float alpha, Pointer A, int lda,
            float beta, Pointer C, int ldc) {
        cublasSsyrkNative(uplo, trans, n, k, alpha, A, lda, beta, C, ldc);
    }

    /**
     * C = alpha·A·Aᵀ + beta·C (trans 'N', A n×k) or C = alpha·Aᵀ·A + beta·C (trans 'T', A
     * k×n) in double precision, C n×n symmetric.
     *
     * @param uplo the triangle of C that is updated
     * @param trans 'N' or 'T'
     * @param n order of C
     * @param k columns of A for 'N', rows for 'T'
     * @param alpha factor of the product
     * @param A device matrix
     * @param lda leading dimension of A
     * @param beta factor of C
     * @param C device symmetric matrix, its uplo triangle overwritten
     * @param ldc leading dimension of C
     */
    public static void cublasDsyrk(char uplo, char trans, int n, int k, double alpha, Pointer A, int lda,
            double beta, Pointer C, int ldc) {
        cublasDsyrkNative(uplo, trans, n, k, alpha, A, lda, beta, C, ldc);
    }

    /**
     * C = alpha·A·Aᵀ + beta·C (trans 'N', A n×k) or C = alpha·Aᵀ·A + beta·C (trans 'T', A
     * k×n) on double-precision complex matrices, C n×n symmetric (transposed, not conjugated).
     *
     * @param uplo the triangle of C that is updated
     * @param trans 'N' or 'T'
     * @param n order of C
     * @param k columns of A for 'N', rows for 'T'
     * @param alpha factor of the product
     * @param A device matrix
     * @param lda leading dimension of A
     * @param beta factor of C
     * @param C device symmetric matrix, its uplo triangle overwritten
     * @param ldc leading dimension of C
     */
    public static void cublasZsyrk(char uplo, char trans, int n, int k, cuDoubleComplex alpha, Pointer A,
            int lda, cuDoubleComplex beta, Pointer C, int ldc) {
        cublasZsyrkNative(uplo, trans, n, k, alpha, A, lda, beta, C, ldc);
    }

    /**
     * C = alpha·(A·Bᵀ + B·Aᵀ) + beta·C (trans 'N', A and B n×k) or C = alpha·(Aᵀ·B + Bᵀ·A)
     * + beta·C (trans 'T', A and B k×n) in single precision, C n×n symmetric.
     *
     * @param uplo the triangle of C that is updated
     * @param trans 'N' or 'T'
     * @param n order of C
     * @param k columns of A and B for 'N', rows for 'T'
     * @param alpha factor of the products
     * @param A device matrix
     * @param lda leading dimension of A
     * @param B device matrix
     * @param ldb leading dimension of B
     * @param beta factor of C
     * @param C device symmetric matrix, its uplo triangle overwritten
     * @param ldc leading dimension of C
     */
    public static void cublasSsyr2k(char uplo, char trans, int n, int k, float alpha, Pointer A, int lda,
            Pointer B, int ldb, float beta, Pointer C, int ldc) {
        cublasSsyr2kNative(uplo, trans, n, k, alpha, A, lda, B, ldb, beta, C, ldc);
    }

    /**
     * C = alpha·(A·Bᵀ + B·Aᵀ) + beta·C (trans 'N', A and B n×k) or C = alpha·(Aᵀ·B + Bᵀ·A)
     * + beta·C (trans 'T', A and B k×n) in double precision, C n×n symmetric.
     *
     * @param uplo the triangle of C that is updated
     * @param trans 'N' or 'T'
     * @param n order of C
     * @param k columns of A and B for 'N', rows for 'T'
     * @param alpha factor of the products
     * @param A device matrix
     * @param lda leading dimension of A
     * @param B device matrix
     * @param ldb leading dimension of B
     * @param beta factor of C
     * @param C device symmetric matrix, its uplo triangle overwritten
     * @param ldc leading dimension of C
     */
    public static void cublasDsyr2k(char uplo, char trans, int n, int k, double alpha, Pointer A, int lda,
            Pointer B, int ldb, double beta, Pointer C, int ldc) {
        cublasDsyr2kNative(uplo, trans, n, k, alpha, A, lda, B, ldb, beta, C, ldc);
    }

    /**
     * B = alpha·op(A)·B (side 'L') or B = alpha·B·op(A) (side 'R') in single precision, A
     * triangular, B m×n.
     *
     * @param side 'L' or 'R'
     * @param uplo the triangle of A that holds it
     * @param transa op(A): 'N', 'T' or 'C'
     * @param diag 'U' for a unit diagonal, 'N' otherwise
     * @param m rows of B (order of A for 'L')
     * @param n columns of B (order of A for 'R')
     * @param alpha factor of the product
     * @param A device triangular matrix
     * @param lda leading dimension of A
     * @param B device matrix, overwritten
     * @param ldb leading dimension of B
     */
    public static void cublasStrmm(char side, char uplo, char transa, char diag, int m, int n, float alpha,
            Pointer A, int lda, Pointer B, int ldb) {
        cublasStrmmNative(side, uplo, transa, diag, m, n, alpha, A, lda, B, ldb);
    }

    /**
     * B = alpha·op(A)·B (side 'L') or B = alpha·B·op(A) (side 'R') in double precision, A
     * triangular, B m×n.
     *
     * @param side 'L' or 'R'
     * @param uplo the triangle of A that holds it
     * @param transa op(A): 'N', 'T' or 'C'
     * @param diag 'U' for a unit diagonal, 'N' otherwise
     * @param m rows of B (order of A for 'L')
     * @param n columns of B (order of A for 'R')
     * @param alpha factor of the product
     * @param A device triangular matrix
     * @param lda leading dimension of A
     * @param B device matrix, overwritten
     * @param ldb leading dimension of B
     */
    public static void cublasDtrmm(char side, char uplo, char transa, char diag, int m, int n, double alpha,
            Pointer A, int lda, Pointer B, int ldb) {
        cublasDtrmmNative(side, uplo, transa, diag, m, n, alpha, A, lda, B, ldb);
    }

    /**
     * Solves op(A)·X = alpha·B (side 'L') or X·op(A) = alpha·B (side 'R') for X in single
     * precision, A triangular, X and B m×n; X overwrites B.
     *
     * @param side 'L' or 'R'
     * @param uplo the triangle of A that holds it
     * @param transa op(A): 'N', 'T' or 'C'
     * @param diag 'U' for a unit diagonal, 'N' otherwise
     * @param m rows of B (order of A for 'L')
     * @param n columns of B (order of A for 'R')
     * @param alpha factor of B
     * @param A device triangular matrix
     * @param lda leading dimension of A
     * @param B device right-hand sides, overwritten by X
     * @param ldb leading dimension of B
     */
    public static void cublasStrsm(char side, char uplo, char transa, char diag, int m, int n, float alpha,
            Pointer A, int lda, Pointer B, int ldb) {
        cublasStrsmNative(side, uplo, transa, diag, m, n, alpha, A, lda, B, ldb);
    }

    /**
     * Solves op(A)·X = alpha·B (side 'L') or X·op(A) = alpha·B (side 'R') for X in double
     * precision, A triangular, X and B m×n; X overwrites B.
     *
     * @param side 'L' or 'R'
     * @param uplo the triangle of A that holds it
     * @param transa op(A): 'N', 'T' or 'C'
     * @param diag 'U' for a unit diagonal, 'N' otherwise
     * @param m rows of B (order of A for 'L')
     * @param n columns of B (order of A for 'R')
     * @param alpha factor of B
     * @param A device triangular matrix
     * @param lda leading dimension of A
     * @param B device right-hand sides, overwritten by X
     * @param ldb leading dimension of B
     */
    public static void cublasDtrsm(char side, char uplo, char transa, char diag, int m, int n, double alpha,
            Pointer A, int lda, Pointer B, int ldb) {
        cublasDtrsmNative(side, uplo, transa, diag, m, n, alpha, A, lda, B, ldb);
    }

    /**
     * Solves op(A)·X = alpha·B (side 'L') or X·op(A) = alpha·B (side 'R') for X on
     * double-precision complex matrices, A triangular, X and B m×n; X overwrites B.
     *
     * @param side 'L' or 'R'
     * @param uplo the triangle of A that holds it
     * @param transa op(A): 'N', 'T' or 'C'
     * @param diag 'U' for a unit diagonal, 'N' otherwise
     * @param m rows of B (order of A for 'L')
     * @param n columns of B (order of A for 'R')
     * @param alpha factor of B
     * @param A device triangular matrix
     * @param lda leading dimension of A
     * @param B device right-hand sides, overwritten by X
     * @param ldb leading dimension of B
     */
    public static void cublasZtrsm(char side, char uplo, char transa, char diag, int m, int n,
            cuDoubleComplex alpha, Pointer A, int lda, Pointer B, int ldb) {
        cublasZtrsmNative(side, uplo, transa, diag, m, n, alpha, A, lda, B, ldb);
    }

    // ---- level 2 -------------------------------------------------------------------------

    /*
     * Level 2: matrix-vector products, triangular solves and rank-1 and rank-2 updates; AP is a
     * matrix in packed storage.
     */

    /**
     * y = alpha·op(A)·x + beta·y in single precision, A m×n.
     *
     * @param trans op(A): 'N', 'T' or 'C'
     * @param m rows of A
     * @param n columns of A
     * @param alpha factor of the product
     * @param A device matrix
     * @param lda leading dimension of A
     * @param x device vector (n elements for 'N', else m)
     * @param incx stride of x
     * @param beta factor of y
     * @param y device vector (m elements for 'N', else n), overwritten
     * @param incy stride of y
     */
    public static void cublasSgemv(char trans, int m, int n, float alpha, Pointer A, int lda, Pointer x,
            int incx, float beta, Pointer y, int incy) {
        cublasSgemvNative(trans, m, n, alpha, A, lda, x, incx, beta, y, incy);
    }

    /**
     * y = alpha·op(A)·x + beta·y in single precision, A an m×n band matrix with kl sub- and
     * ku superdiagonals in band storage (lda at least kl + ku + 1).
     *
     * @param trans op(A): 'N', 'T' or 'C'
     * @param m rows of A
     * @param n columns of A
     * @param kl subdiagonals of A
     * @param ku superdiagonals of A
     * @param alpha factor of the product
     * @param A device band matrix
     * @param lda leading dimension of A
     * @param x device vector (n elements for 'N', else m)
     * @param incx stride of x
     * @param beta factor of y
     * @param y device vector (m elements for 'N', else n), overwritten
     * @param incy stride of y
     */
    public static void cublasSgbmv(char trans, int m, int n, int kl, int ku, float alpha, Pointer A, int lda,
            Pointer x, int incx, float beta, Pointer y, int incy) {
        cublasSgbmvNative(trans, m, n, kl, ku, alpha, A, lda, x, incx, beta, y, incy);
    }

    /**
     * y = alpha·A·x + beta·y in single precision, A n×n symmetric.
     *
     * @param uplo the triangle of A that is read
     * @param n order of A
     * @param alpha factor of the product
     * @param A device symmetric matrix
     * @param lda leading dimension of A
     * @param x device vector
     * @param incx stride of x
     * @param beta factor of y
     * @param y device vector, overwritten
     * @param incy stride of y
     */
    public static void cublasSsymv(char uplo, int n, float alpha, Pointer A, int lda, Pointer x, int incx,
            float beta, Pointer y, int incy) {
        cublasSsymvNative(uplo, n, alpha, A, lda, x, incx, beta, y, incy);
    }

    /**
     * y = alpha·A·x + beta·y in single precision, A n×n symmetric with k superdiagonals in
     * band storage (lda at least k + 1).
     *
     * @param uplo the triangle of A that is stored
     * @param n order of A
     * @param k super- (and sub-) diagonals of A
     * @param alpha factor of the product
     * @param A device band matrix
     * @param lda leading dimension of A
     * @param x device vector
     * @param incx stride of x
     * @param beta factor of y
     * @param y device vector, overwritten
     * @param incy stride of y
     */
    public static void cublasSsbmv(char uplo, int n, int k, float alpha, Pointer A, int lda, Pointer x,
            int incx, float beta, Pointer y, int incy) {
        cublasSsbmvNative(uplo, n, k, alpha, A, lda, x, incx, beta, y, incy);
    }

    /**
     * y = alpha·A·x + beta·y in single precision, A n×n symmetric in packed storage: its uplo
     * triangle column by column, n(n+1)/2 elements.
     *
     * @param uplo the triangle of A that AP holds
     * @param n order of A
     * @param alpha factor of the product
     * @param AP device packed matrix
     * @param x device vector
     * @param incx stride of x
     * @param beta factor of y
     * @param y device vector, overwritten
     * @param incy stride of y
     */
    public static void cublasSspmv(char uplo, int n, float alpha, Pointer AP, Pointer x, int incx, float beta,
            Pointer y, int incy) {
        cublasSspmvNative(uplo, n, alpha, AP, x, incx, beta, y, incy);
    }

    /**
     * x = op(A)·x in single precision, A n×n triangular.
     *
     * @param uplo the triangle of A that holds it
     * @param trans op(A): 'N', 'T' or 'C'
     * @param diag 'U' for a unit diagonal, 'N' otherwise
     * @param n order of A
     * @param A device triangular matrix
     * @param lda leading dimension of A
     * @param x device vector, overwritten
     * @param incx stride of x
     */
    public static void cublasStrmv(char uplo, char trans, char diag, int n, Pointer A, int lda, Pointer x,
            int incx) {
        cublasStrmvNative(uplo, trans, diag, n, A, lda, x, incx);
    }

    /**
     * x = op(A)·x in single precision, A n×n triangular with k off-diagonals in band storage
     * (lda at least k + 1).
     *
     * @param uplo the triangle of A that holds it
     * @param trans op(A): 'N', 'T' or 'C'
     * @param diag 'U' for a unit diagonal, 'N' otherwise
     * @param n order of A
     * @param k super- or subdiagonals of A
     * @param A device band matrix
     * @param lda leading dimension of A
     * @param x device vector, overwritten
     * @param incx stride of x
     */
    public static void cublasStbmv(char uplo, char trans, char diag, int n, int k, Pointer A, int lda,
            Pointer x, int incx) {
        cublasStbmvNative(uplo, trans, diag, n, k, A, lda, x, incx);
    }

    /**
     * x = op(A)·x in single precision, A n×n triangular in packed storage.
     *
     * @param uplo the triangle of A that AP holds
     * @param trans op(A): 'N', 'T' or 'C'
     * @param diag 'U' for a unit diagonal, 'N' otherwise
     * @param n order of A
     * @param AP device packed matrix
     * @param x device vector, overwritten
     * @param incx stride of x
     */
    public static void cublasStpmv(char uplo, char trans, char diag, int n, Pointer AP, Pointer x, int incx) {
        cublasStpmvNative(uplo, trans, diag, n, AP, x, incx);
    }

    /**
     * Solves op(A)·x = b for x in single precision, A n×n triangular; x holds b on entry.
     *
     * @param uplo the triangle of A that holds it
     * @param trans op(A): 'N', 'T' or 'C'
     * @param diag 'U' for a unit diagonal, 'N' otherwise
     * @param n order of A
     * @param A device triangular matrix
     * @param lda leading dimension of A
     * @param x device vector, overwritten by the solution
     * @param incx stride of x
     */
    public static void cublasStrsv(char uplo, char trans, char diag, int n, Pointer A, int lda, Pointer x,
            int incx) {
        cublasStrsvNative(uplo, trans, diag, n, A, lda, x, incx);
    }

    /**
     * Solves op(A)·x = b for x in single precision, A n×n triangular with k off-diagonals in
     * band storage; x holds b on entry.
     *
     * @param uplo the triangle of A that holds it
     * @param trans op(A): 'N', 'T' or 'C'
     * @param diag 'U' for a unit diagonal, 'N' otherwise
     * @param n order of A
     * @param k super- or subdiagonals of A
     * @param A device band matrix
     * @param lda leading dimension of A
     * @param x device vector, overwritten by the solution
     * @param incx stride of x
     */
    public static void cublasStbsv(char uplo, char trans, char diag, int n, int k, Pointer A, int lda,
            Pointer x, int incx) {
        cublasStbsvNative(uplo, trans, diag, n, k, A, lda, x, incx);
    }

    /**
     * Solves op(A)·x = b for x in single precision, A n×n triangular in packed storage; x
     * holds b on entry.
     *
     * @param uplo the triangle of A that AP holds
     * @param trans op(A): 'N', 'T' or 'C'
     * @param diag 'U' for a unit diagonal, 'N' otherwise
     * @param n order of A
     * @param AP device packed matrix
     * @param x device vector, overwritten by the solution
     * @param incx stride of x
     */
    public static void cublasStpsv(char uplo, char trans, char diag, int n, Pointer AP, Pointer x, int incx) {
        cublasStpsvNative(uplo, trans, diag, n, AP, x, incx);
    }

    /**
     * A = alpha·x·yᵀ + A in single precision, A m×n.
     *
     * @param m rows of A, elements of x
     * @param n columns of A, elements of y
     * @param alpha factor of the product
     * @param x device vector
     * @param incx stride of x
     * @param y device vector
     * @param incy stride of y
     * @param A device matrix, overwritten
     * @param lda leading dimension of A
     */
    public static void cublasSger(int m, int n, float alpha, Pointer x, int incx, Pointer y, int incy,
            Pointer A, int lda) {
        cublasSgerNative(m, n, alpha, x, incx, y, incy, A, lda);
    }

    /**
     * A = alpha·x·xᵀ + A in single precision, A n×n symmetric.
     *
     * @param uplo the triangle of A that is updated
     * @param n order of A
     * @param alpha factor of the product
     * @param x device vector
     * @param incx stride of x
     * @param A device symmetric matrix, its uplo triangle overwritten
     * @param lda leading dimension of A
     */
    public static void cublasSsyr(char uplo, int n, float alpha, Pointer x, int incx, Pointer A, int lda) {
        cublasSsyrNative(uplo, n, alpha, x, incx, A, lda);
    }

    /**
     * A = alpha·x·xᵀ + A in single precision, A n×n symmetric in packed storage.
     *
     * @param uplo the triangle of A that AP holds
     * @param n order of A
     * @param alpha factor of the product
     * @param x device vector
     * @param incx stride of x
     * @param AP device packed matrix, overwritten
     */
    public static void cublasSspr(char uplo, int n, float alpha, Pointer x, int incx, Pointer AP) {
        cublasSsprNative(uplo, n, alpha, x, incx, AP);
    }

    /**
     * A = alpha·x·yᵀ + alpha·y·xᵀ + A in single precision, A n×n symmetric.
     *
     * @param uplo the triangle of A that is updated
     * @param n order of A
     * @param alpha factor of the products
     * @param x device vector
     * @param incx stride of x
     * @param y device vector
     * @param incy stride of y
     * @param A device symmetric matrix, its uplo triangle overwritten
     * @param lda leading dimension of A
     */
    public static void cublasSsyr2(char uplo, int n, float alpha, Pointer x, int incx, Pointer y, int incy,
            Pointer A, int lda) {
        cublasSsyr2Native(uplo, n, alpha, x, incx, y, incy, A, lda);
    }

    /**
     * A = alpha·x·yᵀ + alpha·y·xᵀ + A in single precision, A n×n symmetric in packed storage.
     *
     * @param uplo the triangle of A that AP holds
     * @param n order of A
     * @param alpha factor of the products
     * @param x device vector
     * @param incx stride of x
     * @param y device vector
     * @param incy stride of y
     * @param AP device packed matrix, overwritten
     */
    public static void cublasSspr2(char uplo, int n, float alpha, Pointer x, int incx, Pointer y, int incy,
            Pointer AP) {
        cublasSspr2Native(uplo, n, alpha, x, incx, y, incy, AP);
    }

    /**
     * y = alpha·op(A)·x + beta·y in double precision, A m×n.
     *
     * @param trans op(A): 'N', 'T' or 'C'
     * @param m rows of A
     * @param n columns of A
     * @param alpha factor of the product
     * @param A device matrix
     * @param lda leading dimension of A
     * @param x device vector (n elements for 'N', else m)
     * @param incx stride of x
     * @param beta factor of y
     * @param y device vector (m elements for 'N', else n), overwritten
     * @param incy stride of y
     */
    public static void cublasDgemv(char trans, int m, int n, double alpha, Pointer A, int lda, Pointer x,
            int incx, double beta, Pointer y, int incy) {
        cublasDgemvNative(trans, m, n, alpha, A, lda, x, incx, beta, y, incy);
    }

    /**
     * Solves op(A)·x = b for x in double precision, A n×n triangular; x holds b on entry.
     *
     * @param uplo the triangle of A that holds it
     * @param trans op(A): 'N', 'T' or 'C'
     * @param diag 'U' for a unit diagonal, 'N' otherwise
     * @param n order of A
     * @param A device triangular matrix
     * @param lda leading dimension of A
     * @param x device vector, overwritten by the solution
     * @param incx stride of x
     */
    public static void cublasDtrsv(char uplo, char trans, char diag, int n, Pointer A, int lda, Pointer x,
            int incx) {
        cublasDtrsvNative(uplo, trans, diag, n, A, lda, x, incx);
    }

    /**
     * A = alpha·x·yᵀ + A in double precision, A m×n.
     *
     * @param m rows of A, elements of x
     * @param n columns of A, elements of y
     * @param alpha factor of the product
     * @param x device vector
     * @param incx stride of x
     * @param y device vector
     * @param incy stride of y
     * @param A device matrix, overwritten
     * @param lda leading dimension of A
     */
    public static void cublasDger(int m, int n, double alpha, Pointer x, int incx, Pointer y, int incy,
            Pointer A, int lda) {
        cublasDgerNative(m, n, alpha, x, incx, y, incy, A, lda);
    }

    /**
     * A = alpha·x·xᵀ + A in double precision, A n×n symmetric.
     *
     * @param uplo the triangle of A that is updated
     * @param n order of A
     * @param alpha factor of the product
     * @param x device vector
     * @param incx stride of x
     * @param A device symmetric matrix, its uplo triangle overwritten
     * @param lda leading dimension of A
     */
    public static void cublasDsyr(char uplo, int n, double alpha, Pointer x, int incx, Pointer A, int lda) {
        cublasDsyrNative(uplo, n, alpha, x, incx, A, lda);
    }

    /**
     * y = alpha·op(A)·x + beta·y on double-precision complex values, A m×n.
     *
     * @param trans op(A): 'N', 'T' or 'C'
     * @param m rows of A
     * @param n columns of A
     * @param alpha factor of the product
     * @param A device matrix
     * @param lda leading dimension of A
     * @param x device vector (n elements for 'N', else m)
     * @param incx stride of x
     * @param beta factor of y
     * @param y device vector (m elements for 'N', else n), overwritten
     * @param incy stride of y
     */
    public static void cublasZgemv(char trans, int m, int n, cuDoubleComplex alpha, Pointer A, int lda,
            Pointer x, int incx, cuDoubleComplex beta, Pointer y, int incy) {
        cublasZgemvNative(trans, m, n, alpha, A, lda, x, incx, beta, y, incy);
    }

    // ---- level 1 -------------------------------------------------------------------------

    /*
     * Level 1: vector operations on device memory. The index searches return the 1-based index
     * CUBLAS found. The rotation constructions take their scalars as Pointers to host memory:
     * a native address, or a Java array or buffer, whose memory is lent for the call so that
     * the results arrive in it.
     */

    /**
     * The 1-based index of the first element of largest magnitude of a float vector.
     *
     * @param n elements of x
     * @param x device vector
     * @param incx stride of x
     * @return the index, or 0 when n or incx is below 1
     */
    public static int cublasIsamax(int n, Pointer x, int incx) {
        return cublasIsamaxNative(n, x, incx);
    }

    /**
     * The 1-based index of the first element of smallest magnitude of a float vector.
     *
     * @param n elements of x
     * @param x device vector
     * @param incx stride of x
     * @return the index, or 0 when n or incx is below 1
     */
    public static int cublasIsamin(int n, Pointer x, int incx) {
        return cublasIsaminNative(n, x, incx);
    }

    /**
     * The 1-based index of the first element of largest magnitude of a double vector.
     *
     * @param n elements of x
     * @param x device vector
     * @param incx stride of x
     * @return the index, or 0 when n or incx is below 1
     */
    public static int cublasIdamax(int n, Pointer x, int incx) {
        return cublasIdamaxNative(n, x, incx);
    }

    /**
     * The 1-based index of the first element of smallest magnitude of a double vector.
     *
     * @param n elements of x
     * @param x device vector
     * @param incx stride of x
     * @return the index, or 0 when n or incx is below 1
     */
    public static int cublasIdamin(int n, Pointer x, int incx) {
        return cublasIdaminNative(n, x, incx);
    }

    /**
     * The 1-based index of the first element of largest magnitude |re| + |im| of a
     * single-precision complex vector.
     *
     * @param n elements of x
     * @param x device vector
     * @param incx stride of x
     * @return the index, or 0 when n or incx is below 1
     */
    public static int cublasIcamax(int n, Pointer x, int incx) {
        return cublasIcamaxNative(n, x, incx);
    }

    /**
     * The 1-based index of the first element of smallest magnitude |re| + |im| of a
     * single-precision complex vector.
     *
     * @param n elements of x
     * @param x device vector
     * @param incx stride of x
     * @return the index, or 0 when n or incx is below 1
     */
    public static int cublasIcamin(int n, Pointer x, int incx) {
        return cublasIcaminNative(n, x, incx);
    }

    /**
     * Exchanges the float vectors x and y.
     *
     * @param n elements of each vector
     * @param x device vector
     * @param incx stride of x
     * @param y device vector
     * @param incy stride of y
     */
    public static void cublasSswap(int n, Pointer x, int incx, Pointer y, int incy) {
        cublasSswapNative(n, x, incx, y, incy);
    }

    /**
     * Exchanges the double vectors x and y.
     *
     * @param n elements of each vector
     * @param x device vector
     * @param incx stride of x
     * @param y device vector
     * @param incy stride of y
     */
    public static void cublasDswap(int n, Pointer x, int incx, Pointer y, int incy) {
        cublasDswapNative(n, x, incx, y, incy);
    }

    /**
     * Exchanges the single-precision complex vectors x and y.
     *
     * @param n elements of each vector
     * @param x device vector
     * @param incx stride of x
     * @param y device vector
     * @param incy stride of y
     */
    public static void cublasCswap(int n, Pointer x, int incx, Pointer y, int incy) {
        cublasCswapNative(n, x, incx, y, incy);
    }

    /**
     * y = x for float vectors.
     *
     * @param n elements of each vector
     * @param x device source
     * @param incx stride of x
     * @param y device destination
     * @param incy stride of y
     */
    public static void cublasScopy(int n, Pointer x, int incx, Pointer y, int incy) {
        cublasScopyNative(n, x, incx, y, incy);
    }

    /**
     * y = x for double vectors.
     *
     * @param n elements of each vector
     * @param x device source
     * @param incx stride of x
     * @param y device destination
     * @param incy stride of y
     */
    public static void cublasDcopy(int n, Pointer x, int incx, Pointer y, int incy) {
        cublasDcopyNative(n, x, incx, y, incy);
    }

    /**
     * y = x for single-precision complex vectors.
     *
     * @param n elements of each vector
     * @param x device source
     * @param incx stride of x
     * @param y device destination
     * @param incy stride of y
     */
    public static void cublasCcopy(int n, Pointer x, int incx, Pointer y, int incy) {
        cublasCcopyNative(n, x, incx, y, incy);
    }

    /**
     * x = alpha·x for a float vector.
     *
     * @param n elements of x
     * @param alpha the factor
     * @param x device vector, overwritten
     * @param incx stride of x
     */
    public static void cublasSscal(int n, float alpha, Pointer x, int incx) {
        cublasSscalNative(n, alpha, x, incx);
    }

    /**
     * x = alpha·x for a double vector.
     *
     * @param n elements of x
     * @param alpha the factor
     * @param x device vector, overwritten
     * @param incx stride of x
     */
    public static void cublasDscal(int n, double alpha, Pointer x, int incx) {
        cublasDscalNative(n, alpha, x, incx);
    }

    /**
     * x = alpha·x for a single-precision complex vector.
     *
     * @param n elements of x
     * @param alpha the factor
     * @param x device vector, overwritten
     * @param incx stride of x
     */
    public static void cublasCscal(int n, cuComplex alpha, Pointer x, int incx) {
        cublasCscalNative(n, alpha, x, incx);
    }

    /**
     * x = alpha·x for a single-precision complex vector and a real factor.
     *
     * @param n elements of x
     * @param alpha the real factor
     * @param x device vector, overwritten
     * @param incx stride of x
     */
    public static void cublasCsscal(int n, float alpha, Pointer x, int incx) {
        cublasCsscalNative(n, alpha, x, incx);
    }

    /**
     * x = alpha·x for a double-precision complex vector.
     *
     * @param n elements of x
     * @param alpha the factor
     * @param x device vector, overwritten
     * @param incx stride of x
     */
    public static void cublasZscal(int n, cuDoubleComplex alpha, Pointer x, int incx) {
        cublasZscalNative(n, alpha, x, incx);
    }

    /**
     * y = alpha·x + y for float vectors.
     *
     * @param n elements of each vector
     * @param alpha factor of x
     * @param x device vector
     * @param incx stride of x
     * @param y device vector, overwritten
     * @param incy stride of y
     */
    public static void cublasSaxpy(int n, float alpha, Pointer x, int incx, Pointer y, int incy) {
        cublasSaxpyNative(n, alpha, x, incx, y, incy);
    }

    /**
     * y = alpha·x + y for double vectors.
     *
     * @param n elements of each vector
     * @param alpha factor of x
     * @param x device vector
     * @param incx stride of x
     * @param y device vector, overwritten
     * @param incy stride of y
     */
    public static void cublasDaxpy(int n, double alpha, Pointer x, int incx, Pointer y, int incy) {
        cublasDaxpyNative(n, alpha, x, incx, y, incy);
    }

    /**
     * y = alpha·x + y for single-precision complex vectors.
     *
     * @param n elements of each vector
     * @param alpha factor of x
     * @param x device vector
     * @param incx stride of x
     * @param y device vector, overwritten
     * @param incy stride of y
     */
    public static void cublasCaxpy(int n, cuComplex alpha, Pointer x, int incx, Pointer y, int incy) {
        cublasCaxpyNative(n, alpha, x, incx, y, incy);
    }

    /**
     * Rotates the float vectors by (c, s): x = c·x + s·y and y = c·y − s·x, elementwise.
     *
     * @param n elements of each vector
     * @param x device vector, overwritten
     * @param incx stride of x
     * @param y device vector, overwritten
     * @param incy stride of y
     * @param c cosine of the rotation
     * @param s sine of the rotation
     */
    public static void cublasSrot(int n, Pointer x, int incx, Pointer y, int incy, float c, float s) {
        cublasSrotNative(n, x, incx, y, incy, c, s);
    }

    /**
     * Rotates the double vectors by (c, s): x = c·x + s·y and y = c·y − s·x, elementwise.
     *
     * @param n elements of each vector
     * @param x device vector, overwritten
     * @param incx stride of x
     * @param y device vector, overwritten
     * @param incy stride of y
     * @param c cosine of the rotation
     * @param s sine of the rotation
     */
    public static void cublasDrot(int n, Pointer x, int incx, Pointer y, int incy, double c, double s) {
        cublasDrotNative(n, x, incx, y, incy, c, s);
    }

    /**
     * Rotates the single-precision complex vectors by the real (c, s): x = c·x + s·y and
     * y = c·y − s·x, elementwise.
     *
     * @param n elements of each vector
     * @param x device vector, overwritten
     * @param incx stride of x
     * @param y device vector, overwritten
     * @param incy stride of y
     * @param c cosine of the rotation
     * @param s sine of the rotation
     */
    public static void cublasCsrot(int n, Pointer x, int incx, Pointer y, int incy, float c, float s) {
        cublasCsrotNative(n, x, incx, y, incy, c, s);
    }

    /**
     * Rotates the single-precision complex vectors by real c and complex s: x = c·x + s·y and
     * y = c·y − conj(s)·x, elementwise.
     *
     * @param n elements of each vector
     * @param x device vector, overwritten
     * @param incx stride of x
     * @param y device vector, overwritten
     * @param incy stride of y
     * @param c cosine of the rotation
     * @param s complex sine of the rotation
     */
    public static void cublasCrot(int n, Pointer x, int incx, Pointer y, int incy, float c, cuComplex s) {
        cublasCrotNative(n, x, incx, y, incy, c, s);
    }

    /**
     * Constructs the Givens rotation (c, s) with c·a + s·b = r and c·b − s·a = 0, on one float
     * each in host memory.
     *
     * @param sa host a, overwritten by r
     * @param sb host b, overwritten by the value z that rebuilds (c, s)
     * @param sc host, receives c
     * @param ss host, receives s
     */
    public static void cublasSrotg(Pointer sa, Pointer sb, Pointer sc, Pointer ss) {
        cublasSrotgNative(sa, sb, sc, ss);
    }

    /**
     * Constructs the Givens rotation (c, s) with c·a + s·b = r and c·b − s·a = 0, on one double
     * each in host memory.
     *
     * @param sa host a, overwritten by r
     * @param sb host b, overwritten by the value z that rebuilds (c, s)
     * @param sc host, receives c
     * @param ss host, receives s
     */
    public static void cublasDrotg(Pointer sa, Pointer sb, Pointer sc, Pointer ss) {
        cublasDrotgNative(sa, sb, sc, ss);
    }

    /**
     * Constructs the complex Givens rotation (c real, s complex) that zeroes b against a, with
     * its scalars in host memory.
     *
     * @param pca host complex a (two floats), overwritten by r
     * @param cb the complex b
     * @param psc host float, receives c
     * @param pcs host complex (two floats), receives s
     */
    public static void cublasCrotg(Pointer pca, cuComplex cb, Pointer psc, Pointer pcs) {
        cublasCrotgNative(pca, cb, psc, pcs);
    }

    // ---- modified Givens rotations -------------------------------------------------------

    /*
     * Modified Givens rotations, with the five parameters in a Java array. An array of the
     * wrong length is not used: the call does nothing and {@link #cublasGetError} reports
     * {@link #LINALG_BINDING_ERROR}. The construction writes d1, d2, x1 and the parameters
     * back into the Java arrays.
     */

    /**
     * Applies the modified rotation H of sparam to the float vectors: (x_i, y_i) = H·(x_i, y_i).
     * sparam is {flag, h11, h21, h12, h22}; flag -1 uses all four, 0 takes a unit diagonal,
     * 1 an antidiagonal of 1 and -1, and -2 leaves the vectors as they are.
     *
     * @param n elements of each vector
     * @param x device vector, overwritten
     * @param incx stride of x
     * @param y device vector, overwritten
     * @param incy stride of y
     * @param sparam the five parameters, only read
     */
    public static void cublasSrotm(int n, Pointer x, int incx, Pointer y, int incy, float[] sparam) {
        cublasSrotmNative(n, x, incx, y, incy, sparam);
    }

    /**
     * Applies the modified rotation H of sparam to the double vectors, as {@link #cublasSrotm}.
     *
     * @param n elements of each vector
     * @param x device vector, overwritten
     * @param incx stride of x
     * @param y device vector, overwritten
     * @param incy stride of y
     * @param sparam the five parameters, only read
     */
    public static void cublasDrotm(int n, Pointer x, int incx, Pointer y, int incy, double[] sparam) {
        cublasDrotmNative(n, x, incx, y, incy, sparam);
    }

    /**
     * Constructs the modified rotation H that zeroes the second component of
     * (√d1·x1, √d2·y1), in float, as {@link #cublasSrotm} takes it.
     *
     * @param sd1 one element: d1, overwritten by its scaled value
     * @param sd2 one element: d2, overwritten by its scaled value
     * @param sx1 one element: x1, overwritten by the rotated x1
     * @param sy1 y1
     * @param sparam five elements, receive {flag, h11, h21, h12, h22}
     */
    public static void cublasSrotmg(float[] sd1, float[] sd2, float[] sx1, float sy1, float[] sparam) {
        cublasSrotmgNative(sd1, sd2, sx1, sy1, sparam);
    }

    /**
     * Constructs the modified rotation H that zeroes the second component of
     * (√d1·x1, √d2·y1), in double, as {@link #cublasDrotm} takes it.
     *
     * @param sd1 one element: d1, overwritten by its scaled value
     * @param sd2 one element: d2, overwritten by its scaled value
     * @param sx1 one element: x1, overwritten by the rotated x1
     * @param sy1 y1
     * @param sparam five elements, receive {flag, h11, h21, h12, h22}
     */
    public static void cublasDrotmg(double[] sd1, double[] sd2, double[] sx1, double sy1, double[] sparam) {
        cublasDrotmgNative(sd1, sd2, sx1, sy1, sparam);
    }

    // ---- print helpers ---------------------------------------------------------------------

    /**
     * Prints a single-precision rows x cols column-major matrix (leading dimension rows) from
     * device memory to standard output, one line per row, whatever the log level. The column
     * count comes first.
     *
     * @param cols columns of A
     * @param A device matrix of floats
     * @param rows rows of A, also its leading dimension
     */
    public static native void printMatrix(int cols, Pointer A, int rows);

    /**
     * Prints n single-precision values from device memory on one line of standard output.
     *
     * @param n elements of x
     * @param x device vector of floats, stride 1
     */
    public static native void printVector(int n, Pointer x);

    // ---- natives -------------------------------------------------------------------------------

    private static native void setLogLevelNative(int level);

    private static native int cublasInitNative();
    private static native int cublasShutdownNative();
    private static native int cublasGetErrorNative();
    private static native int cublasAllocNative(int n, int elemSize, Pointer devicePtr);
    private static native int cublasFreeNative(Pointer devicePtr);

    private static native int cublasGetMatrixNative(int rows, int cols, int elemSize, Pointer A, int lda, Pointer B, int ldb);
    private static native int cublasSetMatrixNative(int rows, int cols, int elemSize, Pointer A, int lda, Pointer B, int ldb);
    private static native int cublasGetVectorNative(int n, int elemSize, Pointer x, int incx, Pointer y, int incy);
    private static native int cublasSetVectorNative(int n, int elemSize, Pointer x, int incx, Pointer y, int incy);

    private static native void cublasSgemmNative(char transa, char transb, int m, int n, int k, float alpha,
            Pointer A, int lda, Pointer B, int ldb, float beta, Pointer C, int ldc);
    private static native void cublasDgemmNative(char transa, char transb, int m, int n, int k, double alpha,
            Pointer A, int lda, Pointer B, int ldb, double beta, Pointer C, int ldc);
    private static native void cublasCgemmNative(char transa, char transb, int m, int n, int k,
            cuComplex alpha, Pointer A, int lda, Pointer B, int ldb, cuComplex beta, Pointer C, int ldc);
    private static native void cublasZgemmNative(char transa, char transb, int m, int n, int k,
            cuDoubleComplex alpha, Pointer A, int lda, Pointer B, int ldb, cuDoubleComplex beta, Pointer C,
            int ldc);
    private static native void cublasSsymmNative(char side, char uplo, int m, int n, float alpha, Pointer A,
            int lda, Pointer B, int ldb, float beta, Pointer C, int ldc);
    private static native void cublasDsymmNative(char side, char uplo, int m, int n, double alpha, Pointer A,
            int lda, Pointer B, int ldb, double beta, Pointer C, int ldc);
    private static native void cublasSsyrkNative(char uplo, char trans, int n, int k, float alpha, Pointer A,
            int lda, float beta, Pointer C, int ldc);
    private static native void cublasDsyrkNative(char uplo, char trans, int n, int k, double alpha, Pointer A,
            int lda, double beta, Pointer C, int ldc);
    private static native void cublasZsyrkNative(char uplo, char trans, int n, int k, cuDoubleComplex alpha,
            Pointer A, int lda, cuDoubleComplex beta, Pointer C, int ldc);
    private static native void cublasSsyr2kNative(char uplo, char trans, int n, int k, float alpha, Pointer A,
            int lda, Pointer B, int ldb, float beta, Pointer C, int ldc);
    private static native void cublasDsyr2kNative(char uplo, char trans, int n, int k, double alpha,
            Pointer A, int lda, Pointer B, int ldb, double beta, Pointer C, int ldc);
    private static native void cublasStrmmNative(char side, char uplo, char transa, char diag, int m, int n,
            float alpha, Pointer A, int lda, Pointer B, int ldb);
    private static native void cublasDtrmmNative(char side, char uplo, char transa, char diag, int m, int n,
            double alpha, Pointer A, int lda, Pointer B, int ldb);
    private static native void cublasStrsmNative(char side, char uplo, char transa, char diag, int m, int n,
            float alpha, Pointer A, int lda, Pointer B, int ldb);
    private static native void cublasDtrsmNative(char side, char uplo, char transa, char diag, int m, int n,
            double alpha, Pointer A, int lda, Pointer B, int ldb);
    private static native void cublasZtrsmNative(char side, char uplo, char transa, char diag, int m, int n,
            cuDoubleComplex alpha, Pointer A, int lda, Pointer B, int ldb);

    private static native void cublasSgemvNative(char trans, int m, int n, float alpha, Pointer A, int lda,
            Pointer x, int incx, float beta, Pointer y, int incy);
    private static native void cublasSgbmvNative(char trans, int m, int n, int kl, int ku, float alpha,
            Pointer A, int lda, Pointer x, int incx, float beta, Pointer y, int incy);
    private static native void cublasSsymvNative(char uplo, int n, float alpha, Pointer A, int lda, Pointer x,
            int incx, float beta, Pointer y, int incy);
    private static native void cublasSsbmvNative(char uplo, int n, int k, float alpha, Pointer A, int lda,
            Pointer x, int incx, float beta, Pointer y, int incy);
    private static native void cublasSspmvNative(char uplo, int n, float alpha, Pointer AP, Pointer x,
            int incx, float beta, Pointer y, int incy);
    private static native void cublasStrmvNative(char uplo, char trans, char diag, int n, Pointer A, int lda,
            Pointer x, int incx);
    private static native void cublasStbmvNative(char uplo, char trans, char diag, int n, int k, Pointer A,
            int lda, Pointer x, int incx);
    private static native void cublasStpmvNative(char uplo, char trans, char diag, int n, Pointer AP,
            Pointer x, int incx);
    private static native void cublasStrsvNative(char uplo, char trans, char diag, int n, Pointer A, int lda,
            Pointer x, int incx);
    private static native void cublasStbsvNative(char uplo, char trans, char diag, int n, int k, Pointer A,
            int lda, Pointer x, int incx);
    private static native void cublasStpsvNative(char uplo, char trans, char diag, int n, Pointer AP,
            Pointer x, int incx);
    private static native void cublasSgerNative(int m, int n, float alpha, Pointer x, int incx, Pointer y,
            int incy, Pointer A, int lda);
    private static native void cublasSsyrNative(char uplo, int n, float alpha, Pointer x, int incx, Pointer A,
            int lda);
    private static native void cublasSsprNative(char uplo, int n, float alpha, Pointer x, int incx,
            Pointer AP);
    private static native void cublasSsyr2Native(char uplo, int n, float alpha, Pointer x, int incx,
            Pointer y, int incy, Pointer A, int lda);
    private static native void cublasSspr2Native(char uplo, int n, float alpha, Pointer x, int incx,
            Pointer y, int incy, Pointer AP);
    private static native void cublasDgemvNative(char trans, int m, int n, double alpha, Pointer A, int lda,
            Pointer x, int incx, double beta, Pointer y, int incy);
    private static native void cublasDtrsvNative(char uplo, char trans, char diag, int n, Pointer A, int lda,
            Pointer x, int incx);
    private static native void cublasDgerNative(int m, int n, double alpha, Pointer x, int incx, Pointer y,
            int incy, Pointer A, int lda);
    private static native void cublasDsyrNative(char uplo, int n, double alpha, Pointer x, int incx,
            Pointer A, int lda);
    private static native void cublasZgemvNative(char trans, int m, int n, cuDoubleComplex alpha, Pointer A,
            int lda, Pointer x, int incx, cuDoubleComplex beta, Pointer y, int incy);

    private static native int cublasIsamaxNative(int n, Pointer x, int incx);
    private static native int cublasIsaminNative(int n, Pointer x, int incx);
    private static native int cublasIdamaxNative(int n, Pointer x, int incx);
    private static native int cublasIdaminNative(int n, Pointer x, int incx);
    private static native int cublasIcamaxNative(int n, Pointer x, int incx);
    private static native int cublasIcaminNative(int n, Pointer x, int incx);
    private static native void cublasSswapNative(int n, Pointer x, int incx, Pointer y, int incy);
    private static native void cublasDswapNative(int n, Pointer x, int incx, Pointer y, int incy);
    private static native void cublasCswapNative(int n, Pointer x, int incx, Pointer y, int incy);
    private static native void cublasScopyNative(int n, Pointer x, int incx, Pointer y, int incy);
    private static native void cublasDcopyNative(int n, Pointer x, int incx, Pointer y, int incy);
    private static native void cublasCcopyNative(int n, Pointer x, int incx, Pointer y, int incy);
    private static native void cublasSscalNative(int n, float alpha, Pointer x, int incx);
    private static native void cublasDscalNative(int n, double alpha, Pointer x, int incx);
    private static native void cublasCscalNative(int n, cuComplex alpha, Pointer x, int incx);
    private static native void cublasCsscalNative(int n, float alpha, Pointer x, int incx);
    private static native void cublasZscalNative(int n, cuDoubleComplex alpha, Pointer x, int incx);
    private static native void cublasSaxpyNative(int n, float alpha, Pointer x, int incx, Pointer y,
            int incy);
    private static native void cublasDaxpyNative(int n, double alpha, Pointer x, int incx, Pointer y,
            int incy);
    private static native void cublasCaxpyNative(int n, cuComplex alpha, Pointer x, int incx, Pointer y,
            int incy);
    private static native void cublasSrotNative(int n, Pointer x, int incx, Pointer y, int incy, float c,
            float s);
    private static native void cublasDrotNative(int n, Pointer x, int incx, Pointer y, int incy, double c,
            double s);
    private static native void cublasCsrotNative(int n, Pointer x, int incx, Pointer y, int incy, float c,
            float s);
    private static native void cublasCrotNative(int n, Pointer x, int incx, Pointer y, int incy, float c,
            cuComplex s);
    private static native void cublasSrotgNative(Pointer sa, Pointer sb, Pointer sc, Pointer ss);
    private static native void cublasDrotgNative(Pointer sa, Pointer sb, Pointer sc, Pointer ss);
    private static native void cublasCrotgNative(Pointer pca, cuComplex cb, Pointer psc, Pointer pcs);

    private static native void cublasSrotmNative(int n, Pointer x, int incx, Pointer y, int incy,
            float[] sparam);
    private static native void cublasDrotmNative(int n, Pointer x, int incx, Pointer y, int incy,
            double[] sparam);
    private static native void cublasSrotmgNative(float[] sd1, float[] sd2, float[] sx1, float sy1,
            float[] sparam);
    private static native void cublasDrotmgNative(double[] sd1, double[] sd2, double[] sx1, double sy1,
            double[] sparam);
}
