package vexor.bench;

/**
 * References of the FFT benchmark, measured from C in the same process: the FFTW plan that
 * the CUFFT stand-in makes for a transform, built by the stand-in's own planning rules on
 * arrays of its own, and executed directly.
 */
final class SpectralReferences {
    static {
        System.loadLibrary("VexorBench");
    }

    private SpectralReferences() {}

    /** A reference of forward single-precision complex transforms of n points. */
    static native long complexSingle(int n);

    /** A reference of double-precision real-to-complex transforms of n points. */
    static native long realDouble(int n);

    /** The time (ns) of one transform of the reference. */
    static native long executeNanos(long reference);

    static native void destroy(long reference);
}
