package vexor.vexorprimitives;

import vexor.NativeLibrary;
import vexor.Pointer;

/**
 * CUDPP's data-parallel primitives on device memory: plans, scans, compaction, radix sort,
 * sparse matrix-vector products and random numbers. Each public method calls the native
 * method of the same name with the suffix Native, which calls the CUDPP function of that
 * name once and returns its result ({@link CUDPPResult}), or
 * {@link #PRIMITIVES_BINDING_ERROR} after a null parameter, with a NullPointerException.
 *
 * <p>Device memory is allocated through {@code vexor.vexorlinalg.VexorLinalg.cublasAlloc}.
 * Sizes are element counts. The library is libVexorPrimitives.so, found on
 * java.library.path; the system property {@code vexor.primitives.library} may name the
 * library file, or the folder that holds it.
 */
public final class VexorPrimitives {
    /** The binding's own result: a null parameter, or sparse-matrix host memory it could not lend. */
    public static final int PRIMITIVES_BINDING_ERROR = 0x80000001;

    static {
        NativeLibrary.load("VexorPrimitives", "vexor.primitives.library");
    }

    private VexorPrimitives() {}

    /** Sets the library's log level: 0 silences it, 1 errors, 5 every call, 6 host memory. */
    public static native void setLogLevel(int level);

    // ---- plans and sparse matrices -----------------------------------------------------------

    /**
     * Creates a plan for the configuration into planHandle, for up to numElements elements
     * (and, for the multi-row scan, numRows rows whose starts lie rowPitch elements apart).
     */
    public static int cudppPlan(CUDPPHandle planHandle, CUDPPConfiguration config, long numElements, long numRows,
            long rowPitch) {
        return cudppPlanNative(planHandle, config, numElements, numRows, rowPitch);
    }

    public static int cudppDestroyPlan(CUDPPHandle planHandle) {
        return cudppDestroyPlanNative(planHandle);
    }

    /**
     * Creates a square numRows x numRows sparse matrix in compressed rows from host memory:
     * A holds the numNonZeroElements values of the configuration's datatype, h_rowIndices
     * the index in A at which each row starts (numRows ints) and h_indices the column of
     * each value (numNonZeroElements ints).
     */
    public static int cudppSparseMatrix(CUDPPHandle sparseMatrixHandle, CUDPPConfiguration config,
            long numNonZeroElements, long numRows, Pointer A, Pointer h_rowIndices, Pointer h_indices) {
        return cudppSparseMatrixNative(sparseMatrixHandle, config, numNonZeroElements, numRows, A, h_rowIndices,
                h_indices);
    }

    public static int cudppDestroySparseMatrix(CUDPPHandle sparseMatrixHandle) {
        return cudppDestroySparseMatrixNative(sparseMatrixHandle);
    }

    /** d_y = A d_x on the device, for the sparse matrix A. */
    public static int cudppSparseMatrixVectorMultiply(CUDPPHandle sparseMatrixHandle, Pointer d_y, Pointer d_x) {
        return cudppSparseMatrixVectorMultiplyNative(sparseMatrixHandle, d_y, d_x);
    }

    // ---- primitives --------------------------------------------------------------------------

    /** A prefix scan of numElements elements with the plan's operator and direction. */
    public static int cudppScan(CUDPPHandle planHandle, Pointer d_out, Pointer d_in, long numElements) {
        return cudppScanNative(planHandle, d_out, d_in, numElements);
    }

    /** The plan's scan on each of numRows rows of numElements elements, rows a row pitch apart. */
    public static int cudppMultiScan(CUDPPHandle planHandle, Pointer d_out, Pointer d_in, long numElements,
            long numRows) {
        return cudppMultiScanNative(planHandle, d_out, d_in, numElements, numRows);
    }

    /** A scan that starts again at every element whose unsigned int flag in d_iflags is not 0. */
    public static int cudppSegmentedScan(CUDPPHandle planHandle, Pointer d_out, Pointer d_in, Pointer d_iflags,
            long numElements) {
        return cudppSegmentedScanNative(planHandle, d_out, d_in, d_iflags, numElements);
    }

    /**
     * Keeps, in order, the elements whose unsigned int flag in d_isValid is not 0, and writes
     * their count as a size_t (8 bytes on 64-bit targets) to d_numValidElements.
     */
    public static int cudppCompact(CUDPPHandle planHandle, Pointer d_out, Pointer d_numValidElements, Pointer d_in,
            Pointer d_isValid, long numElements) {
        return cudppCompactNative(planHandle, d_out, d_numValidElements, d_in, d_isValid, numElements);
    }

    /**
     * A stable radix sort in place: unsigned int keys by their low keyBits bits, or float
     * keys in float order; d_values (may be null for a keys-only plan) move with their keys.
     */
    public static int cudppSort(CUDPPHandle planHandle, Pointer d_keys, Pointer d_values, int keyBits,
            long numElements) {
        return cudppSortNative(planHandle, d_keys, d_values, keyBits, numElements);
    }

    /** numElements pseudo-random unsigned ints, the same for the same seed. */
    public static int cudppRand(CUDPPHandle planHandle, Pointer d_out, long numElements) {
        return cudppRandNative(planHandle, d_out, numElements);
    }

    /** Sets the seed of a random-number plan; the handle must name one. */
    public static int cudppRandSeed(CUDPPHandle planHandle, int seed) {
        return cudppRandSeedNative(planHandle, seed);
    }

    // ---- natives -------------------------------------------------------------------------------

    private static native int cudppPlanNative(CUDPPHandle planHandle, CUDPPConfiguration config, long numElements,
            long numRows, long rowPitch);
    private static native int cudppDestroyPlanNative(CUDPPHandle planHandle);
    private static native int cudppSparseMatrixNative(CUDPPHandle sparseMatrixHandle, CUDPPConfiguration config,
            long numNonZeroElements, long numRows, Pointer A, Pointer h_rowIndices, Pointer h_indices);
    private static native int cudppDestroySparseMatrixNative(CUDPPHandle sparseMatrixHandle);
    private static native int cudppSparseMatrixVectorMultiplyNative(CUDPPHandle sparseMatrixHandle, Pointer d_y,
            Pointer d_x);

    private static native int cudppScanNative(CUDPPHandle planHandle, Pointer d_out, Pointer d_in, long numElements);
    private static native int cudppMultiScanNative(CUDPPHandle planHandle, Pointer d_out, Pointer d_in,
            long numElements, long numRows);
    private static native int cudppSegmentedScanNative(CUDPPHandle planHandle, Pointer d_out, Pointer d_in,
            Pointer d_iflags, long numElements);
    private static native int cudppCompactNative(CUDPPHandle planHandle, Pointer d_out, Pointer d_numValidElements,
            Pointer d_in, Pointer d_isValid, long numElements);
    private static native int cudppSortNative(CUDPPHandle planHandle, Pointer d_keys, Pointer d_values, int keyBits,
            long numElements);
    private static native int cudppRandNative(CUDPPHandle planHandle, Pointer d_out, long numElements);
    private static native int cudppRandSeedNative(CUDPPHandle planHandle, int seed);
}
