package vexor.vexorprimitives;

/** The option bits of a {@link CUDPPConfiguration}, combined with |. */
public final class CUDPPOption {
    /** Scan from the first element to the last. */
    public static final int CUDPP_OPTION_FORWARD = 0x1;
    /** Scan from the last element to the first. */
    public static final int CUDPP_OPTION_BACKWARD = 0x2;
    /** Each output leaves out its own element, starting from the operator's identity. */
    public static final int CUDPP_OPTION_EXCLUSIVE = 0x4;
    /** Each output takes in its own element. */
    public static final int CUDPP_OPTION_INCLUSIVE = 0x8;
    /** Accepted and ignored. */
    public static final int CUDPP_OPTION_CTA_LOCAL = 0x10;
    /** Sort keys alone. */
    public static final int CUDPP_OPTION_KEYS_ONLY = 0x20;
    /** Sort keys with values that move with them. */
    public static final int CUDPP_OPTION_KEY_VALUE_PAIRS = 0x40;

    private static final String[] NAMES = {
        "CUDPP_OPTION_FORWARD", "CUDPP_OPTION_BACKWARD", "CUDPP_OPTION_EXCLUSIVE", "CUDPP_OPTION_INCLUSIVE",
        "CUDPP_OPTION_CTA_LOCAL", "CUDPP_OPTION_KEYS_ONLY", "CUDPP_OPTION_KEY_VALUE_PAIRS",
    };

    private CUDPPOption() {}

    /**
     * The names of the bits set, joined with " | "; unknown bits are shown in hex.
     *
     * @param options option bits
     * @return their names, or "0" when no bit is set
     */
    public static String stringFor(int options) {
        StringBuilder text = new StringBuilder();
        int rest = options;
        for (int bit = 0; bit < NAMES.length; bit++) {
            if ((options & (1 << bit)) != 0) {
                text.append(text.length() == 0 ? "" : " | ").append(NAMES[bit]);
                rest &= ~(1 << bit);
            }
        }
        if (rest != 0) {
            text.append(text.length() == 0 ? "" : " | ").append(String.format("0x%x", rest));
        }
        return text.length() == 0 ? "0" : text.toString();
    }
}
