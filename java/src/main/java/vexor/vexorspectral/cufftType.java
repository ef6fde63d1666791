package vexor.vexorspectral;

/** CUFFT's transform kinds, the {@code type} of a plan call. */
public final class cufftType {
    private cufftType() {}

    /** Single-precision complex to complex. */
    public static final int CUFFT_C2C = 0x29;
    /** Single-precision real to complex (n/2+1 values along the fastest dimension). */
    public static final int CUFFT_R2C = 0x2a;
    /** Single-precision complex to real. */
    public static final int CUFFT_C2R = 0x2c;
    /** Double-precision complex to complex. */
    public static final int CUFFT_Z2Z = 0x69;
    /** Double-precision real to complex. */
    public static final int CUFFT_D2Z = 0x6a;
    /** Double-precision complex to real. */
    public static final int CUFFT_Z2D = 0x6c;

    /**
     * A readable name of a kind, or its number for a value that is no kind.
     *
     * @param type a transform kind
     * @return its constant's name, such as "CUFFT_C2C"
     */
    public static String stringFor(int type) {
        switch (type) {
            case CUFFT_C2C: return "CUFFT_C2C";
            case CUFFT_R2C: return "CUFFT_R2C";
            case CUFFT_C2R: return "CUFFT_C2R";
            case CUFFT_Z2Z: return "CUFFT_Z2Z";
            case CUFFT_D2Z: return "CUFFT_D2Z";
            case CUFFT_Z2D: return "CUFFT_Z2D";
            default: return "INVALID cufftType: " + type;
        }
    }
}
