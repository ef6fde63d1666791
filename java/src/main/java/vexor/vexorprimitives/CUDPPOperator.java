package vexor.vexorprimitives;

/** The operators of a scan, segmented scan or multi-row scan. */
public final class CUDPPOperator {
    /** Sum; an exclusive scan starts from 0. */
    public static final int CUDPP_ADD = 0;
    /** Product; an exclusive scan starts from 1. */
    public static final int CUDPP_MULTIPLY = 1;
    /** Minimum; an exclusive scan starts from the type's largest value. */
    public static final int CUDPP_MIN = 2;
    /** Maximum; an exclusive scan starts from the type's lowest value. */
    public static final int CUDPP_MAX = 3;

    private CUDPPOperator() {}

    /**
     * A readable name of an operator.
     *
     * @param op the value
     * @return its constant's name, such as "CUDPP_ADD", or a text that names the value invalid
     */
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
