package vexor.reliability;

/**
 * What the reliability tests read from the process beside the public classes: the emulated
 * device heap's live allocations, the C heap's bytes in use, and standard output at file
 * descriptor level, where the native libraries write (libVexorTestHooks.so).
 */
final class TestHooks {
    static {
        System.loadLibrary("VexorTestHooks");
    }

    private TestHooks() {}

    /** Bytes held by the emulated device heap's live allocations. */
    static native long liveBytes();

    /** Live allocations of the emulated device heap. */
    static native long liveCount();

    /** Bytes the C heap has handed out and not yet taken back, over all its arenas. */
    static native long mallocInUse();

    /**
     * True when the `count` bytes from the address are all zero. The address must be readable:
     * the campaign reads the 64-byte pads that the emulated heap keeps, zeroed, on both sides
     * of every live allocation, where a stray write would land first.
     */
    static native boolean zeroBytes(long address, int count);

    /** The size of a memory page, for /proc/self/statm. */
    static native long pageSize();

    /**
     * Sends file descriptor 1 to the file (created or truncated) after flushing C's stdout;
     * returns a descriptor of the previous output for {@link #restoreStdout}, or -1.
     */
    static native int redirectStdout(String path);

    /** Flushes C's stdout and puts the output that {@link #redirectStdout} saved back. */
    static native void restoreStdout(int saved);
}
