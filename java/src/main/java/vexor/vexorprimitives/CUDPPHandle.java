package vexor.vexorprimitives;

/**
 * The handle of a CUDPP plan or sparse matrix, written by {@link VexorPrimitives#cudppPlan}
 * and {@link VexorPrimitives#cudppSparseMatrix} and read by every other call. A refused
 * creation leaves {@link #INVALID_HANDLE} in it.
 */
public class CUDPPHandle {
    /** The handle of no plan, as CUDPP names it. */
    public static final long INVALID_HANDLE = 0xC0DABAD1L;

    /** CUDPP's handle, zero-extended; written and read by the native library. */
    private long nativeID;

    /** A handle that names no plan yet. */
    public CUDPPHandle() {}

    /**
     * The handle CUDPP gave.
     *
     * @return the handle, 0 before any creation
     */
    public long getNativeID() { return nativeID; }

    @Override
    public String toString() {
        return String.format("CUDPPHandle[nativeID=0x%x]", nativeID);
    }
}
