package vexor.vexorspectral;

import vexor.Pointer;

/** The six transform kinds as the tests drive them, with the layouts of their two buffers. */
enum Kind {
    C2C(cufftType.CUFFT_C2C, Side.COMPLEX, Side.COMPLEX, false),
    R2C(cufftType.CUFFT_R2C, Side.REAL, Side.HALF, false),
    C2R(cufftType.CUFFT_C2R, Side.HALF, Side.REAL, false),
    Z2Z(cufftType.CUFFT_Z2Z, Side.COMPLEX, Side.COMPLEX, true),
    D2Z(cufftType.CUFFT_D2Z, Side.REAL, Side.HALF, true),
    Z2D(cufftType.CUFFT_Z2D, Side.HALF, Side.REAL, true);

    /** How a buffer holds one row (the last dimension) of a transform. */
    enum Side {
        /** n reals; in place padded to 2 (n/2+1) reals, as the complex side needs. */
        REAL,
        /** n/2+1 complex values. */
        HALF,
        /** n complex values. */
        COMPLEX;

        int rowReals(int last, boolean inPlace) {
            switch (this) {
                case REAL: return inPlace ? 2 * (last / 2 + 1) : last;
                case HALF: return 2 * (last / 2 + 1);
                default: return 2 * last;
            }
        }
    }

    final int type;
    final Side input;
    final Side output;
    final boolean isDouble;

    Kind(int type, Side input, Side output, boolean isDouble) {
        this.type = type;
        this.input = input;
        this.output = output;
        this.isDouble = isDouble;
    }

    boolean takesDirection() { return input == Side.COMPLEX; }

    int execute(cufftHandle plan, Pointer in, Pointer out, int direction) {
        switch (this) {
            case C2C: return VexorSpectral.cufftExecC2C(plan, in, out, direction);
            case R2C: return VexorSpectral.cufftExecR2C(plan, in, out);
            case C2R: return VexorSpectral.cufftExecC2R(plan, in, out);
            case Z2Z: return VexorSpectral.cufftExecZ2Z(plan, in, out, direction);
            case D2Z: return VexorSpectral.cufftExecD2Z(plan, in, out);
            default: return VexorSpectral.cufftExecZ2D(plan, in, out);
        }
    }

    /** A plan of this kind over dims (1 to 3 of them; a batch only in 1D). */
    int plan(cufftHandle plan, int[] dims, int batch) {
        switch (dims.length) {
            case 1: return VexorSpectral.cufftPlan1d(plan, dims[0], type, batch);
            case 2: return VexorSpectral.cufftPlan2d(plan, dims[0], dims[1], type);
            default: return VexorSpectral.cufftPlan3d(plan, dims[0], dims[1], dims[2], type);
        }
    }

    /** Lays rows of `rowReals(last, false)` reals out in the buffer's rows. */
    static double[] pack(double[] values, Side side, int last, boolean inPlace) {
        int dense = side.rowReals(last, false);
        int stride = side.rowReals(last, inPlace);
        int rows = values.length / dense;
        double[] buffer = new double[rows * stride];
        for (int r = 0; r < rows; r++) System.arraycopy(values, r * dense, buffer, r * stride, dense);
        return buffer;
    }

    /** The dense rows of `rows` buffer rows. */
    static double[] unpack(double[] buffer, Side side, int last, boolean inPlace, int rows) {
        int dense = side.rowReals(last, false);
        int stride = side.rowReals(last, inPlace);
        double[] values = new double[rows * dense];
        for (int r = 0; r < rows; r++) System.arraycopy(buffer, r * stride, values, r * dense, dense);
        return values;
    }
}
