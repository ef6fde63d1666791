package vexor.vexorprimitives;

/** The element types of a {@link CUDPPConfiguration}. */
public final class CUDPPDatatype {
    /** Signed 8-bit integers. */
    public static final int CUDPP_CHAR = 0;
    /** Unsigned 8-bit integers. */
    public static final int CUDPP_UCHAR = 1;
    /** Signed 32-bit integers. */
    public static final int CUDPP_INT = 2;
    /** Unsigned 32-bit integers. */
    public static final int CUDPP_UINT = 3;
    /** 32-bit floats. */
    public static final int CUDPP_FLOAT = 4;

    private CUDPPDatatype() {}

    /**
     * A readable name of an element type.
     *
     * @param datatype the value
     * @return its constant's name, such as "CUDPP_INT", or a text that names the value invalid
     */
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
