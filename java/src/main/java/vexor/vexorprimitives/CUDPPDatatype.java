package vexor.vexorprimitives;

/** The element types of a {@link CUDPPConfiguration}. */
public final class CUDPPDatatype {
    public static final int CUDPP_CHAR = 0;
    public static final int CUDPP_UCHAR = 1;
    public static final int CUDPP_INT = 2;
    public static final int CUDPP_UINT = 3;
    public static final int CUDPP_FLOAT = 4;

    private CUDPPDatatype() {}

    public static String stringFor(int datatype) {
        switch (datatype) {
            case CUDPP_CHAR: return "CUDPP_CHAR";
            case CUDPP_UCHAR: return "CUDPP_UCHAR";
            case CUDPP_INT: return "CUDPP_INT";
            case CUDPP_UINT: return "CUDPP_UINT";
            case CUDPP_FLOAT: return "CUDPP_FLOAT";
            default: return "INVALID CUDPPDatatype: " + datatype;
        }
    }
}
