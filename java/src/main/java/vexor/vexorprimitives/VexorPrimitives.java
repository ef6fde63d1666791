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
 * <p>Device memory is allocated through {@code vexor.vexorlinalg.VexorLinalg.cublasAlloc};
 * every Pointer designates device memory except the three host arrays of
 * {@link #cudppSparseMatrix}. Sizes are element counts. A call larger than its plan, or one
 * that would touch device memory outside every allocation, is refused with a CUDPP result
 * and touches nothing. The library is libVexorPrimitives.so, found on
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

    /**
     * Sets the library's log level: 0 silences it, 1 errors, 5 every call, 6 host memory.
     *
     * @param level the new level; any value is accepted
     */
    public static native void setLogLevel(int level);

    // ---- plans and sparse matrices -----------------------------------------------------------

    /**
     * Creates a plan for the configuration into planHandle, for up to numElements elements
     * (and, for the multi-row scan, numRows rows whose starts lie rowPitch elements apart).
     *
     * @param planHandle receives the plan's handle, {@link CUDPPHandle#INVALID_HANDLE} when refused
     * @param config what the plan does
     * @param numElements the most elements a call will pass
     * @param numRows the most rows of a multi-row scan
     * @param rowPitch elements from the start of one row to the next
     * @return CUDPP's result ({@link CUDPPResult#CUDPP_ERROR_ILLEGAL_CONFIGURATION} for a
     *     configuration it cannot serve), or {@link #PRIMITIVES_BINDING_ERROR} for a null parameter
     */
    public static int cudppPlan(CUDPPHandle planHandle, CUDPPConfiguration config, long numElements, long numRows,
            long rowPitch) {
        return cudppPlanNative(planHandle, config, numElements, numRows, rowPitch);
    }

    /**
     * Destroys a plan; the handle keeps its value.
     *
     * @param planHandle the plan
     * @return CUDPP's result, or {@link #PRIMITIVES_BINDING_ERROR} for a null parameter
     */
    public static int cudppDestroyPlan(CUDPPHandle planHandle) {
        return cudppDestroyPlanNative(planHandle);
    }

    /**
     * Creates a square numRows x numRows sparse matrix in compressed rows from host memory:
     * A holds the numNonZeroElements values of the configuration's datatype, h_rowIndices
     * the index in A at which each row starts (numRows ints) and h_indices the column of
     * each value (numNonZeroElements ints). CUDPP copies what it needs.
     *
     * @param sparseMatrixHandle receives the matrix's handle
     * @param config algorithm {@link CUDPPAlgorithm#CUDPP_SPMVMULT} and the datatype of the values
     * @param numNonZeroElements number of values
     * @param numRows rows (and columns) of the matrix
     * @param A host values
     * @param h_rowIndices host row starts
     * @param h_indices host column indices
     * @return CUDPP's result, or {@link #PRIMITIVES_BINDING_ERROR} for a null parameter or host
     *     memory that could not be lent
     */
    public static int cudppSparseMatrix(CUDPPHandle sparseMatrixHandle, CUDPPConfiguration config,
            long numNonZeroElements, long numRows, Pointer A, Pointer h_rowIndices, Pointer h_indices) {
        return cudppSparseMatrixNative(sparseMatrixHandle, config, numNonZeroElements, numRows, A, h_rowIndices,
                h_indices);
    }

    /**
     * Destroys a sparse matrix; the handle keeps its value.
     *
     * @param sparseMatrixHandle the matrix
     * @return CUDPP's result, or {@link #PRIMITIVES_BINDING_ERROR} for a null parameter
     */
    public static int cudppDestroySparseMatrix(CUDPPHandle sparseMatrixHandle) {
        return cudppDestroySparseMatrixNative(sparseMatrixHandle);
    }

    /**
     * d_y = A·d_x on the device, for the sparse matrix A.
     *
     * @param sparseMatrixHandle the matrix A
     * @param d_y device vector of numRows values, overwritten
     * @param d_x device vector of numRows values
     * @return CUDPP's result, or {@link #PRIMITIVES_BINDING_ERROR} for a null parameter
     */
    public static int cudppSparseMatrixVectorMultiply(CUDPPHandle sparseMatrixHandle, Pointer d_y, Pointer d_x) {
        return cudppSparseMatrixVectorMultiplyNative(sparseMatrixHandle, d_y, d_x);
    }

    // ---- primitives --------------------------------------------------------------------------

    /**
     * A prefix scan of numElements elements with the plan's operator and direction.
     *
     * @param planHandle a plan of this algorithm
     * @param d_out device output; may be d_in
     * @param d_in device input
     * @param numElements elements to scan
     * @return CUDPP's result, or {@link #PRIMITIVES_BINDING_ERROR} for a null parameter
     */
    public static int cudppScan(CUDPPHandle planHandle, Pointer d_out, Pointer d_in, long numElements) {
        return cudppScanNative(planHandle, d_out, d_in, numElements);
    }

    /**
     * The plan's scan on each of numRows rows of numElements elements, rows a row pitch apart.
     *
     * @param planHandle a plan of this algorithm
     * @param d_out device output, laid out as d_in
     * @param d_in device input
     * @param numElements elements of each row
     * @param numRows rows to scan
     * @return CUDPP's result, or {@link #PRIMITIVES_BINDING_ERROR} for a null parameter
     */
    public static int cudppMultiScan(CUDPPHandle planHandle, Pointer d_out, Pointer d_in, long numElements,
            long numRows) {
        return cudppMultiScanNative(planHandle, d_out, d_in, numElements, numRows);
    }

    /**
     * A scan that starts again at every element whose unsigned int flag in d_iflags is not 0.
     *
     * @param planHandle a plan of this algorithm
     * @param d_out device output
     * @param d_in device input
     * @param d_iflags device flags, one unsigned int per element
     * @param numElements elements to scan
     * @return CUDPP's result, or {@link #PRIMITIVES_BINDING_ERROR} for a null parameter
     */
    public static int cudppSegmentedScan(CUDPPHandle planHandle, Pointer d_out, Pointer d_in, Pointer d_iflags,
            long numElements) {
        return cudppSegmentedScanNative(planHandle, d_out, d_in, d_iflags, numElements);
    }

    /**
     * Keeps, in order, the elements whose unsigned int flag in d_isValid is not 0, and writes
     * their count as a size_t (8 bytes on 64-bit targets) to d_numValidElements.
     *
     * @param planHandle a plan of this algorithm
     * @param d_out device output
     * @param d_numValidElements device size_t, receives the count kept
     * @param d_in device input
     * @param d_isValid device flags, one unsigned int per element
     * @param numElements elements of d_in
     * @return CUDPP's result, or {@link #PRIMITIVES_BINDING_ERROR} for a null parameter
     */
    public static int cudppCompact(CUDPPHandle planHandle, Pointer d_out, Pointer d_numValidElements, Pointer d_in,
            Pointer d_isValid, long numElements) {
        return cudppCompactNative(planHandle, d_out, d_numValidElements, d_in, d_isValid, numElements);
    }

    /**
     * A stable radix sort in place: unsigned int keys by their low keyBits bits, or float
     * keys in float order; d_values (may be null for a keys-only plan) move with their keys.
     *
     * @param planHandle a plan of this algorithm
     * @param d_keys device keys, sorted in place
     * @param d_values device unsigned int values, or null for a keys-only plan
     * @param keyBits low bits of an unsigned key that decide the order, 1 to 32
     * @param numElements keys to sort
     * @return CUDPP's result, or {@link #PRIMITIVES_BINDING_ERROR} for a null parameter
     */
    public static int cudppSort(CUDPPHandle planHandle, Pointer d_keys, Pointer d_values, int keyBits,
            long numElements) {
        return cudppSortNative(planHandle, d_keys, d_values, keyBits, numElements);
    }

    /**
     * Writes numElements pseudo-random unsigned ints, the same for the same seed.
     *
     * @param planHandle a plan of this algorithm
     * @param d_out device output
     * @param numElements numbers to write
     * @return CUDPP's result, or {@link #PRIMITIVES_BINDING_ERROR} for a null parameter
     */
    public static int cudppRand(CUDPPHandle planHandle, Pointer d_out, long numElements) {
        return cudppRandNative(planHandle, d_out, numElements);
    }

    /**
     * Sets the seed of a random-number plan; the handle must name one.
     *
     * @param planHandle a {@link CUDPPAlgorithm#CUDPP_RAND_MD5} plan
     * @param seed the seed
     * @return CUDPP's result, or {@link #PRIMITIVES_BINDING_ERROR} for a null parameter
     */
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
