package vexor.vexorspectral;

/** CUFFT's status codes, as every VexorSpectral call returns them. */
public final class cufftResult {
    private cufftResult() {}

    /** The call succeeded. */
    public static final int CUFFT_SUCCESS = 0;
    /** An unknown or destroyed plan id; also the answer to a null handle. */
    public static final int CUFFT_INVALID_PLAN = 1;
    /** Memory for the plan or the transform could not be allocated. */
    public static final int CUFFT_ALLOC_FAILED = 2;
    /** A transform kind that is none of {@link cufftType}'s, or one the plan was not made for. */
    public static final int CUFFT_INVALID_TYPE = 3;
    /** A bad argument: a null data address, partly overlapping data, or an unknown direction. */
    public static final int CUFFT_INVALID_VALUE = 4;
    /** An internal failure of CUFFT. */
    public static final int CUFFT_INTERNAL_ERROR = 5;
    /** The transform failed to run; on the emulation, also data outside every device allocation. */
    public static final int CUFFT_EXEC_FAILED = 6;
    /** CUFFT could not be set up. */
    public static final int CUFFT_SETUP_FAILED = 7;
    /** A size, or the batch count, below 1 or too large. */
    public static final int CUFFT_INVALID_SIZE = 8;

    /**
     * A readable name of a status, or its number for one not listed here.
     *
     * @param result a CUFFT status
     * @return its constant's name, such as "CUFFT_INVALID_PLAN"
     */
    public static String stringFor(int result) {
        switch (result) {
            case CUFFT_SUCCESS: return "CUFFT_SUCCESS";
            case CUFFT_INVALID_PLAN: return "CUFFT_INVALID_PLAN";
            case CUFFT_ALLOC_FAILED: return "CUFFT_ALLOC_FAILED";
            case CUFFT_INVALID_TYPE: return "CUFFT_INVALID_TYPE";
            case CUFFT_INVALID_VALUE: return "CUFFT_INVALID_VALUE";
            case CUFFT_INTERNAL_ERROR: return "CUFFT_INTERNAL_ERROR";
            case CUFFT_EXEC_FAILED: return "CUFFT_EXEC_FAILED";
            case CUFFT_SETUP_FAILED: return "CUFFT_SETUP_FAILED";
            case CUFFT_INVALID_SIZE: return "CUFFT_INVALID_SIZE";
            default: return "cufftResult " + result;
        }
    }
}
