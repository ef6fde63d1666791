package vexor.bench;

/** Reference measurements of the BLAS benchmarks, made from C in the same process. */
final class LinalgReferences {
    static {
        System.loadLibrary("VexorBench");
    }

    private LinalgReferences() {}

    /** The best time of `repetitions` n x n OpenBLAS SGEMM calls made from C, in nanoseconds. */
    static native long sgemmNanos(int n, int repetitions);

    /** The same for DGEMM. */
    static native long dgemmNanos(int n, int repetitions);
}
