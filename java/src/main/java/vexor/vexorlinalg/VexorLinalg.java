package vexor.vexorlinalg;

import vexor.NativeLibrary;
import vexor.Pointer;

/**
 * BLAS on the device: start-up, device memory, transfers, the error query and the BLAS
 * routines. Each public method calls the native method of the same name with the suffix
 * Native, which calls the library function of that name once; the print helpers
 * {@link #printMatrix} and {@link #printVector} are native methods themselves.
 *
 * <p>The library is libVexorLinalg.so, found on java.library.path; the system property
 * {@code vexor.linalg.library} may name the library file, or the folder that holds it (for
 * instance the folder of the device variant).
 */
public final class VexorLinalg {
    /** The binding's own status: a null parameter or a Java array that could not be used. */
    public static final int LINALG_BINDING_ERROR = 0x10000001;

    public static final int CUBLAS_STATUS_SUCCESS = 0;
    public static final int CUBLAS_STATUS_NOT_INITIALIZED = 1;
    public static final int CUBLAS_STATUS_ALLOC_FAILED = 3;
    public static final int CUBLAS_STATUS_INVALID_VALUE = 7;
    public static final int CUBLAS_STATUS_ARCH_MISMATCH = 8;
    public static final int CUBLAS_STATUS_MAPPING_ERROR = 11;
    public static final int CUBLAS_STATUS_EXECUTION_FAILED = 13;
    public static final int CUBLAS_STATUS_INTERNAL_ERROR = 14;

    static {
        NativeLibrary.load("VexorLinalg", "vexor.linalg.library");
    }

    private VexorLinalg() {}

    // ---- log level -------------------------------------------------------------------------

    /** Sets the library's log level: 0 silences it, 1 errors, 3 calls, 5 life cycle, 6 memory. */
    public static void setLogLevel(int level) { setLogLevelNative(level); }

    // ---- start-up, error query, memory -------------------------------------------------------

    public static int cublasInit() { return cublasInitNative(); }

    public static int cublasShutdown() { return cublasShutdownNative(); }

    /** The pending error: CUBLAS's own, else the binding's; reading it clears it. */
    public static int cublasGetError() { return cublasGetErrorNative(); }

    /** Allocates n elements of elemSize bytes into devicePtr. */
    public static int cublasAlloc(int n, int elemSize, Pointer devicePtr) {
        return cublasAllocNative(n, elemSize, devicePtr);
    }

    public static int cublasFree(Pointer devicePtr) { return cublasFreeNative(devicePtr); }

    // ---- transfers -----------------------------------------------------------------------------

    /** Copies a rows x cols matrix from the device (A, lda) to the host (B, ldb). */
    public static int cublasGetMatrix(int rows, int cols, int elemSize, Pointer A, int lda, Pointer B, int ldb) {
        return cublasGetMatrixNative(rows, cols, elemSize, A, lda, B, ldb);
    }

    /** Copies a rows x cols matrix from the host (A, lda) to the device (B, ldb). */
    public static int cublasSetMatrix(int rows, int cols, int elemSize, Pointer A, int lda, Pointer B, int ldb) {
        return cublasSetMatrixNative(rows, cols, elemSize, A, lda, B, ldb);
    }

    /** Copies n elements from the device (x, incx) to the host (y, incy). */
    public static int cublasGetVector(int n, int elemSize, Pointer x, int incx, Pointer y, int incy) {
        return cublasGetVectorNative(n, elemSize, x, incx, y, incy);
    }

    /** Copies n elements from the host (x, incx) to the device (y, incy). */
    public static int cublasSetVector(int n, int elemSize, Pointer x, int incx, Pointer y, int incy) {
        return cublasSetVectorNative(n, elemSize, x, incx, y, incy);
    }

    // ---- level 3 -------------------------------------------------------------------------

    /*
     * Level 3: matrix-matrix products, rank-k and rank-2k updates and triangular solves on
     * column-major matrices in device memory. Failures are reported by {@link #cublasGetError}.
     */

    public static void cublasSgemm(char transa, char transb, int m, int n, int k, float alpha, Pointer A,
            int lda, Pointer B, int ldb, float beta, Pointer C, int ldc) {
        cublasSgemmNative(transa, transb, m, n, k, alpha, A, lda, B, ldb, beta, C, ldc);
    }

    public static void cublasDgemm(char transa, char transb, int m, int n, int k, double alpha, Pointer A,
            int lda, Pointer B, int ldb, double beta, Pointer C, int ldc) {
        cublasDgemmNative(transa, transb, m, n, k, alpha, A, lda, B, ldb, beta, C, ldc);
    }

    public static void cublasCgemm(char transa, char transb, int m, int n, int k, cuComplex alpha, Pointer A,
            int lda, Pointer B, int ldb, cuComplex beta, Pointer C, int ldc) {
        cublasCgemmNative(transa, transb, m, n, k, alpha, A, lda, B, ldb, beta, C, ldc);
    }

    public static void cublasZgemm(char transa, char transb, int m, int n, int k, cuDoubleComplex alpha,
            Pointer A, int lda, Pointer B, int ldb, cuDoubleComplex beta, Pointer C, int ldc) {
        cublasZgemmNative(transa, transb, m, n, k, alpha, A, lda, B, ldb, beta, C, ldc);
    }

    public static void cublasSsymm(char side, char uplo, int m, int n, float alpha, Pointer A, int lda,
            Pointer B, int ldb, float beta, Pointer C, int ldc) {
        cublasSsymmNative(side, uplo, m, n, alpha, A, lda, B, ldb, beta, C, ldc);
    }

    public static void cublasDsymm(char side, char uplo, int m, int n, double alpha, Pointer A, int lda,
            Pointer B, int ldb, double beta, Pointer C, int ldc) {
        cublasDsymmNative(side, uplo, m, n, alpha, A, lda, B, ldb, beta, C, ldc);
    }

    public static void cublasSsyrk(char uplo, char trans, int n, int k, float alpha, Pointer A, int lda,
            float beta, Pointer C, int ldc) {
        cublasSsyrkNative(uplo, trans, n, k, alpha, A, lda, beta, C, ldc);
    }

    public static void cublasDsyrk(char uplo, char trans, int n, int k, double alpha, Pointer A, int lda,
            double beta, Pointer C, int ldc) {
        cublasDsyrkNative(uplo, trans, n, k, alpha, A, lda, beta, C, ldc);
    }

    public static void cublasZsyrk(char uplo, char trans, int n, int k, cuDoubleComplex alpha, Pointer A,
            int lda, cuDoubleComplex beta, Pointer C, int ldc) {
        cublasZsyrkNative(uplo, trans, n, k, alpha, A, lda, beta, C, ldc);
    }

    public static void cublasSsyr2k(char uplo, char trans, int n, int k, float alpha, Pointer A, int lda,
            Pointer B, int ldb, float beta, Pointer C, int ldc) {
        cublasSsyr2kNative(uplo, trans, n, k, alpha, A, lda, B, ldb, beta, C, ldc);
    }

    public static void cublasDsyr2k(char uplo, char trans, int n, int k, double alpha, Pointer A, int lda,
            Pointer B, int ldb, double beta, Pointer C, int ldc) {
        cublasDsyr2kNative(uplo, trans, n, k, alpha, A, lda, B, ldb, beta, C, ldc);
    }

    public static void cublasStrmm(char side, char uplo, char transa, char diag, int m, int n, float alpha,
            Pointer A, int lda, Pointer B, int ldb) {
        cublasStrmmNative(side, uplo, transa, diag, m, n, alpha, A, lda, B, ldb);
    }

    public static void cublasDtrmm(char side, char uplo, char transa, char diag, int m, int n, double alpha,
            Pointer A, int lda, Pointer B, int ldb) {
        cublasDtrmmNative(side, uplo, transa, diag, m, n, alpha, A, lda, B, ldb);
    }

    public static void cublasStrsm(char side, char uplo, char transa, char diag, int m, int n, float alpha,
            Pointer A, int lda, Pointer B, int ldb) {
        cublasStrsmNative(side, uplo, transa, diag, m, n, alpha, A, lda, B, ldb);
    }

    public static void cublasDtrsm(char side, char uplo, char transa, char diag, int m, int n, double alpha,
            Pointer A, int lda, Pointer B, int ldb) {
        cublasDtrsmNative(side, uplo, transa, diag, m, n, alpha, A, lda, B, ldb);
    }

    public static void cublasZtrsm(char side, char uplo, char transa, char diag, int m, int n,
            cuDoubleComplex alpha, Pointer A, int lda, Pointer B, int ldb) {
        cublasZtrsmNative(side, uplo, transa, diag, m, n, alpha, A, lda, B, ldb);
    }

    // ---- level 2 -------------------------------------------------------------------------

    /*
     * Level 2: matrix-vector products, triangular solves and rank-1 and rank-2 updates; AP is a
     * matrix in packed storage.
     */

    public static void cublasSgemv(char trans, int m, int n, float alpha, Pointer A, int lda, Pointer x,
            int incx, float beta, Pointer y, int incy) {
        cublasSgemvNative(trans, m, n, alpha, A, lda, x, incx, beta, y, incy);
    }

    public static void cublasSgbmv(char trans, int m, int n, int kl, int ku, float alpha, Pointer A, int lda,
            Pointer x, int incx, float beta, Pointer y, int incy) {
        cublasSgbmvNative(trans, m, n, kl, ku, alpha, A, lda, x, incx, beta, y, incy);
    }

    public static void cublasSsymv(char uplo, int n, float alpha, Pointer A, int lda, Pointer x, int incx,
            float beta, Pointer y, int incy) {
        cublasSsymvNative(uplo, n, alpha, A, lda, x, incx, beta, y, incy);
    }

    public static void cublasSsbmv(char uplo, int n, int k, float alpha, Pointer A, int lda, Pointer x,
            int incx, float beta, Pointer y, int incy) {
        cublasSsbmvNative(uplo, n, k, alpha, A, lda, x, incx, beta, y, incy);
    }

    public static void cublasSspmv(char uplo, int n, float alpha, Pointer AP, Pointer x, int incx, float beta,
            Pointer y, int incy) {
        cublasSspmvNative(uplo, n, alpha, AP, x, incx, beta, y, incy);
    }

    public static void cublasStrmv(char uplo, char trans, char diag, int n, Pointer A, int lda, Pointer x,
            int incx) {
        cublasStrmvNative(uplo, trans, diag, n, A, lda, x, incx);
    }

    public static void cublasStbmv(char uplo, char trans, char diag, int n, int k, Pointer A, int lda,
            Pointer x, int incx) {
        cublasStbmvNative(uplo, trans, diag, n, k, A, lda, x, incx);
    }

    public static void cublasStpmv(char uplo, char trans, char diag, int n, Pointer AP, Pointer x, int incx) {
        cublasStpmvNative(uplo, trans, diag, n, AP, x, incx);
    }

    public static void cublasStrsv(char uplo, char trans, char diag, int n, Pointer A, int lda, Pointer x,
            int incx) {
        cublasStrsvNative(uplo, trans, diag, n, A, lda, x, incx);
    }

    public static void cublasStbsv(char uplo, char trans, char diag, int n, int k, Pointer A, int lda,
            Pointer x, int incx) {
        cublasStbsvNative(uplo, trans, diag, n, k, A, lda, x, incx);
    }

    public static void cublasStpsv(char uplo, char trans, char diag, int n, Pointer AP, Pointer x, int incx) {
        cublasStpsvNative(uplo, trans, diag, n, AP, x, incx);
    }

    public static void cublasSger(int m, int n, float alpha, Pointer x, int incx, Pointer y, int incy,
            Pointer A, int lda) {
        cublasSgerNative(m, n, alpha, x, incx, y, incy, A, lda);
    }

    public static void cublasSsyr(char uplo, int n, float alpha, Pointer x, int incx, Pointer A, int lda) {
        cublasSsyrNative(uplo, n, alpha, x, incx, A, lda);
    }

    public static void cublasSspr(char uplo, int n, float alpha, Pointer x, int incx, Pointer AP) {
        cublasSsprNative(uplo, n, alpha, x, incx, AP);
    }

    public static void cublasSsyr2(char uplo, int n, float alpha, Pointer x, int incx, Pointer y, int incy,
            Pointer A, int lda) {
        cublasSsyr2Native(uplo, n, alpha, x, incx, y, incy, A, lda);
    }

    public static void cublasSspr2(char uplo, int n, float alpha, Pointer x, int incx, Pointer y, int incy,
            Pointer AP) {
        cublasSspr2Native(uplo, n, alpha, x, incx, y, incy, AP);
    }

    public static void cublasDgemv(char trans, int m, int n, double alpha, Pointer A, int lda, Pointer x,
            int incx, double beta, Pointer y, int incy) {
        cublasDgemvNative(trans, m, n, alpha, A, lda, x, incx, beta, y, incy);
    }

    public static void cublasDtrsv(char uplo, char trans, char diag, int n, Pointer A, int lda, Pointer x,
            int incx) {
        cublasDtrsvNative(uplo, trans, diag, n, A, lda, x, incx);
    }

    public static void cublasDger(int m, int n, double alpha, Pointer x, int incx, Pointer y, int incy,
            Pointer A, int lda) {
        cublasDgerNative(m, n, alpha, x, incx, y, incy, A, lda);
    }

    public static void cublasDsyr(char uplo, int n, double alpha, Pointer x, int incx, Pointer A, int lda) {
        cublasDsyrNative(uplo, n, alpha, x, incx, A, lda);
    }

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

    public static int cublasIsamax(int n, Pointer x, int incx) {
        return cublasIsamaxNative(n, x, incx);
    }

    public static int cublasIsamin(int n, Pointer x, int incx) {
        return cublasIsaminNative(n, x, incx);
    }

    public static int cublasIdamax(int n, Pointer x, int incx) {
        return cublasIdamaxNative(n, x, incx);
    }

    public static int cublasIdamin(int n, Pointer x, int incx) {
        return cublasIdaminNative(n, x, incx);
    }

    public static int cublasIcamax(int n, Pointer x, int incx) {
        return cublasIcamaxNative(n, x, incx);
    }

    public static int cublasIcamin(int n, Pointer x, int incx) {
        return cublasIcaminNative(n, x, incx);
    }

    public static void cublasSswap(int n, Pointer x, int incx, Pointer y, int incy) {
        cublasSswapNative(n, x, incx, y, incy);
    }

    public static void cublasDswap(int n, Pointer x, int incx, Pointer y, int incy) {
        cublasDswapNative(n, x, incx, y, incy);
    }

    public static void cublasCswap(int n, Pointer x, int incx, Pointer y, int incy) {
        cublasCswapNative(n, x, incx, y, incy);
    }

    public static void cublasScopy(int n, Pointer x, int incx, Pointer y, int incy) {
        cublasScopyNative(n, x, incx, y, incy);
    }

    public static void cublasDcopy(int n, Pointer x, int incx, Pointer y, int incy) {
        cublasDcopyNative(n, x, incx, y, incy);
    }

    public static void cublasCcopy(int n, Pointer x, int incx, Pointer y, int incy) {
        cublasCcopyNative(n, x, incx, y, incy);
    }

    public static void cublasSscal(int n, float alpha, Pointer x, int incx) {
        cublasSscalNative(n, alpha, x, incx);
    }

    public static void cublasDscal(int n, double alpha, Pointer x, int incx) {
        cublasDscalNative(n, alpha, x, incx);
    }

    public static void cublasCscal(int n, cuComplex alpha, Pointer x, int incx) {
        cublasCscalNative(n, alpha, x, incx);
    }

    public static void cublasCsscal(int n, float alpha, Pointer x, int incx) {
        cublasCsscalNative(n, alpha, x, incx);
    }

    public static void cublasZscal(int n, cuDoubleComplex alpha, Pointer x, int incx) {
        cublasZscalNative(n, alpha, x, incx);
    }

    public static void cublasSaxpy(int n, float alpha, Pointer x, int incx, Pointer y, int incy) {
        cublasSaxpyNative(n, alpha, x, incx, y, incy);
    }

    public static void cublasDaxpy(int n, double alpha, Pointer x, int incx, Pointer y, int incy) {
        cublasDaxpyNative(n, alpha, x, incx, y, incy);
    }

    public static void cublasCaxpy(int n, cuComplex alpha, Pointer x, int incx, Pointer y, int incy) {
        cublasCaxpyNative(n, alpha, x, incx, y, incy);
    }

    public static void cublasSrot(int n, Pointer x, int incx, Pointer y, int incy, float c, float s) {
        cublasSrotNative(n, x, incx, y, incy, c, s);
    }

    public static void cublasDrot(int n, Pointer x, int incx, Pointer y, int incy, double c, double s) {
        cublasDrotNative(n, x, incx, y, incy, c, s);
    }

    public static void cublasCsrot(int n, Pointer x, int incx, Pointer y, int incy, float c, float s) {
        cublasCsrotNative(n, x, incx, y, incy, c, s);
    }

    public static void cublasCrot(int n, Pointer x, int incx, Pointer y, int incy, float c, cuComplex s) {
        cublasCrotNative(n, x, incx, y, incy, c, s);
    }

    public static void cublasSrotg(Pointer sa, Pointer sb, Pointer sc, Pointer ss) {
        cublasSrotgNative(sa, sb, sc, ss);
    }

    public static void cublasDrotg(Pointer sa, Pointer sb, Pointer sc, Pointer ss) {
        cublasDrotgNative(sa, sb, sc, ss);
    }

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

    public static void cublasSrotm(int n, Pointer x, int incx, Pointer y, int incy, float[] sparam) {
        cublasSrotmNative(n, x, incx, y, incy, sparam);
    }

    public static void cublasDrotm(int n, Pointer x, int incx, Pointer y, int incy, double[] sparam) {
        cublasDrotmNative(n, x, incx, y, incy, sparam);
    }

    public static void cublasSrotmg(float[] sd1, float[] sd2, float[] sx1, float sy1, float[] sparam) {
        cublasSrotmgNative(sd1, sd2, sx1, sy1, sparam);
    }

    public static void cublasDrotmg(double[] sd1, double[] sd2, double[] sx1, double sy1, double[] sparam) {
        cublasDrotmgNative(sd1, sd2, sx1, sy1, sparam);
    }

    // ---- print helpers ---------------------------------------------------------------------

    /**
     * Prints a single-precision rows x cols column-major matrix (leading dimension rows) from
     * device memory to standard output, one line per row, whatever the log level. The column
     * count comes first.
     */
    public static native void printMatrix(int cols, Pointer A, int rows);

    /** Prints n single-precision values from device memory on one line of standard output. */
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
