package vexor.bench;

/** Reference measurements of the CUDPP benchmarks, made from C in the same process. */
final class PrimitivesReferences {
    static {
        System.loadLibrary("VexorBench");
    }

    private PrimitivesReferences() {}

    /** The best time of `repetitions` std::sort calls on the keys taken as unsigned ints, in nanoseconds. */
    static native long stdSortNanos(int[] keys, int repetitions);
}
