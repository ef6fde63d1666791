package vexor.vexorprimitives;

/** The algorithms of a {@link CUDPPConfiguration}. */
public final class CUDPPAlgorithm {
    /** Prefix scan, {@link VexorPrimitives#cudppScan} and {@link VexorPrimitives#cudppMultiScan}. */
    public static final int CUDPP_SCAN = 0;
    /** Segmented scan, {@link VexorPrimitives#cudppSegmentedScan}. */
    public static final int CUDPP_SEGMENTED_SCAN = 1;
    /** Stream compaction, {@link VexorPrimitives#cudppCompact}. */
    public static final int CUDPP_COMPACT = 2;
    /** Declared by CUDPP but not implemented: a plan for it is refused. */
    public static final int CUDPP_REDUCE = 3;
    /** Radix sort, {@link VexorPrimitives#cudppSort}. */
    public static final int CUDPP_SORT_RADIX = 4;
    /** Sparse matrix-vector product, {@link VexorPrimitives#cudppSparseMatrix}. */
    public static final int CUDPP_SPMVMULT = 5;
    /** MD5-based random numbers, {@link VexorPrimitives#cudppRand}. */
    public static final int CUDPP_RAND_MD5 = 6;

    private CUDPPAlgorithm() {}

    /**
     * A readable name of an algorithm.
     *
     * @param algorithm the value
     * @return its constant's name, such as "CUDPP_SCAN", or a text that names the value invalid
     */
    public static String stringFor(int algorithm) {
        switch (algorithm) {
            case CUDPP_SCAN: return "CUDPP_SCAN";
            case CUDPP_SEGMENTED_SCAN: return "CUDPP_SEGMENTED_SCAN";
            case CUDPP_COMPACT: return "CUDPP_COMPACT";
            case CUDPP_REDUCE: return "CUDPP_REDUCE";
            case CUDPP_SORT_RADIX: return "CUDPP_SORT_RADIX";
            case CUDPP_SPMVMULT: return "CUDPP_SPMVMULT";
            case CUDPP_RAND_MD5: return "CUDPP_RAND_MD5";
            default: return "INVALID CUDPPAlgorithm: " + algorithm;
        }
    }
}
