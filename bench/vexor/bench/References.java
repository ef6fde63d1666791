package vexor.bench;

/** Reference measurements made from C in the same process. */
final class References {
    static {
        System.loadLibrary("VexorBench");
    }

    private References() {}

    /** An empty static native method: the floor of any JNI call. */
    static native void emptyCall();

    /** The best time of `repetitions` memcpy calls of `bytes` bytes, in nanoseconds. */
    static native long memcpyNanos(long bytes, int repetitions);
}
