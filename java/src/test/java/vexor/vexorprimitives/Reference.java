package vexor.vexorprimitives;

/** Plain sequential scans, the references of the device results. */
final class Reference {
    private Reference() {}

    /**
     * The scan of `in`, restarted at each element whose flag is set (no flags: one segment).
     * A backward scan runs from the end of each segment to its head.
     */
    static double[] scan(ElementType type, int op, boolean inclusive, boolean backward, double[] in, int[] flags) {
        int n = in.length;
        double[] out = new double[n];
        double acc = type.identity(op);
        for (int step = 0; step < n; step++) {
            int i = backward ? n - 1 - step : step;
            boolean restarts = flags != null && (backward ? i + 1 < n && flags[i + 1] != 0 : flags[i] != 0);
            if (restarts) acc = type.identity(op);
            if (inclusive) acc = type.apply(op, acc, in[i]);
            out[i] = acc;
            if (!inclusive) acc = type.apply(op, acc, in[i]);
        }
        return out;
    }
}
