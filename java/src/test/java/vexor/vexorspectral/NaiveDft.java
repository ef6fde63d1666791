package vexor.vexorspectral;

/**
 * The reference: a direct-sum DFT over all dimensions at once, row-major with the last
 * dimension the fastest, complex values interleaved (real, imaginary), unnormalised.
 */
final class NaiveDft {
    private NaiveDft() {}

    static int points(int[] dims) {
        int n = 1;
        for (int d : dims) n *= d;
        return n;
    }

    /** X[k] = sum over j of x[j] exp(sign 2 pi i sum_d k_d j_d / n_d), for one transform. */
    static double[] transform(double[] x, int[] dims, int sign) {
        int n = points(dims);
        double[] result = new double[2 * n];
        int[] k = new int[dims.length];
        int[] j = new int[dims.length];
        for (int out = 0; out < n; out++) {
            index(out, dims, k);
            double re = 0;
            double im = 0;
            for (int in = 0; in < n; in++) {
                index(in, dims, j);
                // Whole turns dropped per dimension keep the angle small and exact in its phase.
                double turns = 0;
                for (int d = 0; d < dims.length; d++) turns += (double) ((long) k[d] * j[d] % dims[d]) / dims[d];
                double angle = sign * 2 * Math.PI * turns;
                double c = Math.cos(angle);
                double s = Math.sin(angle);
                re += x[2 * in] * c - x[2 * in + 1] * s;
                im += x[2 * in] * s + x[2 * in + 1] * c;
            }
            result[2 * out] = re;
            result[2 * out + 1] = im;
        }
        return result;
    }

    private static void index(int flat, int[] dims, int[] multi) {
        for (int d = dims.length - 1; d >= 0; d--) {
            multi[d] = flat % dims[d];
            flat /= dims[d];
        }
    }

    /** Real values as complex values with imaginary part 0. */
    static double[] complexOf(double[] reals) {
        double[] result = new double[2 * reals.length];
        for (int i = 0; i < reals.length; i++) result[2 * i] = reals[i];
        return result;
    }

    /** The real parts of complex values. */
    static double[] realParts(double[] complex) {
        double[] result = new double[complex.length / 2];
        for (int i = 0; i < result.length; i++) result[i] = complex[2 * i];
        return result;
    }

    /** The first n/2+1 values along the last dimension: what a real transform keeps. */
    static double[] half(double[] full, int[] dims) {
        int last = dims[dims.length - 1];
        int kept = last / 2 + 1;
        int rows = points(dims) / last;
        double[] result = new double[2 * rows * kept];
        for (int r = 0; r < rows; r++) System.arraycopy(full, 2 * r * last, result, 2 * r * kept, 2 * kept);
        return result;
    }
}
