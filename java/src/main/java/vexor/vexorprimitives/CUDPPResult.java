package vexor.vexorprimitives;

/** The results of the CUDPP calls; {@link VexorPrimitives#PRIMITIVES_BINDING_ERROR} is the binding's own. */
public final class CUDPPResult {
    public static final int CUDPP_SUCCESS = 0;
    public static final int CUDPP_ERROR_INVALID_HANDLE = 1;
    public static final int CUDPP_ERROR_ILLEGAL_CONFIGURATION = 2;
    public static final int CUDPP_ERROR_UNKNOWN = 9999;

    private CUDPPResult() {}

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
