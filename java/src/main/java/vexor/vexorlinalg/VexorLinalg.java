package vexor.vexorlinalg;

import vexor.NativeLibrary;
import vexor.Pointer;

/**
 * BLAS on the device: start-up, device memory, transfers, the error query and the BLAS
 * routines. Each public method calls the native method of the same name with the suffix
 * Native, which calls the library function of that name once.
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
}
