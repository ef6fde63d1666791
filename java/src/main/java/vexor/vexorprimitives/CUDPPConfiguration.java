package vexor.vexorprimitives;

/**
 * What a CUDPP plan does: the algorithm ({@link CUDPPAlgorithm}), the operator
 * ({@link CUDPPOperator}), the element type ({@link CUDPPDatatype}) and option bits
 * ({@link CUDPPOption}, combined with |). The native library reads the four fields when a
 * plan is created; CUDPP judges them.
 */
public class CUDPPConfiguration {
    /** The algorithm, a {@link CUDPPAlgorithm}. */
    public int algorithm;
    /** The operator of a scan, a {@link CUDPPOperator}. */
    public int op;
    /** The element type, a {@link CUDPPDatatype}. */
    public int datatype;
    /** The option bits, {@link CUDPPOption}s combined with |. */
    public int options;

    /** A configuration with every field 0; set the fields before use. */
    public CUDPPConfiguration() {}

    /**
     * A configuration with the given fields.
     *
     * @param algorithm a {@link CUDPPAlgorithm}
     * @param op a {@link CUDPPOperator}
     * @param datatype a {@link CUDPPDatatype}
     * @param options {@link CUDPPOption} bits
     */
    public CUDPPConfiguration(int algorithm, int op, int datatype, int options) {
        this.algorithm = algorithm;
        this.op = op;
        this.datatype = datatype;
        this.options = options;
    }

    @Override
    public String toString() {
        return "CUDPPConfiguration[algorithm=" + CUDPPAlgorithm.stringFor(algorithm)
                + ", op=" + CUDPPOperator.stringFor(op)
                + ", datatype=" + CUDPPDatatype.stringFor(datatype)
                + ", options=" + CUDPPOption.stringFor(options) + "]";
    }
}
