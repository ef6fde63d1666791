package vexor.vexorprimitives;

/** The operators of a scan, segmented scan or multi-row scan. */
public final class CUDPPOperator {
    public static final int CUDPP_ADD = 0;
    public static final int CUDPP_MULTIPLY = 1;
    public static final int CUDPP_MIN = 2;
    public static final int CUDPP_MAX = 3;

    private CUDPPOperator() {}

    public static String stringFor(int op) {
        switch (op) {
            case CUDPP_ADD: return "CUDPP_ADD";
            case CUDPP_MULTIPLY: return "CUDPP_MULTIPLY";
            case CUDPP_MIN: return "CUDPP_MIN";
            case CUDPP_MAX: return "CUDPP_MAX";
            default: return "INVALID CUDPPOperator: " + op;
        }
    }
}
