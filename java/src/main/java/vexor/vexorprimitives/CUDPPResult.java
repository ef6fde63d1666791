package vexor.vexorprimitives;

/** The results of the CUDPP calls; {@link VexorPrimitives#PRIMITIVES_BINDING_ERROR} is the binding's own. */
public final class CUDPPResult {
    /** The call succeeded. */
    public static final int CUDPP_SUCCESS = 0;
    /** The handle names no live plan or sparse matrix. */
    public static final int CUDPP_ERROR_INVALID_HANDLE = 1;
    /** A configuration CUDPP cannot serve, or a call the plan was not made for. */
    public static final int CUDPP_ERROR_ILLEGAL_CONFIGURATION = 2;
    /** Any other failure, such as device memory outside every allocation. */
    public static final int CUDPP_ERROR_UNKNOWN = 9999;

    private CUDPPResult() {}

    /**
     * A readable name of a result.
     *
     * @param result the value
     * @return its constant's name, such as "CUDPP_SUCCESS", or a text that names the value invalid
     */
    public static String stringFor(int result) {
        switch (result) {
            case CUDPP_SUCCESS: return "CUDPP_SUCCESS";
            case CUDPP_ERROR_INVALID_HANDLE: return "CUDPP_ERROR_INVALID_HANDLE";
            case CUDPP_ERROR_ILLEGAL_CONFIGURATION: return "CUDPP_ERROR_ILLEGAL_CONFIGURATION";
            case CUDPP_ERROR_UNKNOWN: return "CUDPP_ERROR_UNKNOWN";
            case VexorPrimitives.PRIMITIVES_BINDING_ERROR: return "PRIMITIVES_BINDING_ERROR";
            default: return "INVALID CUDPPResult: " + result;
        }
    }
}
