package vexor.vexorspectral;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Random;
import java.util.stream.Stream;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * Every transform kind in 1D, 2D and 3D, batched and in place, on the stand-in, against a
 * naive DFT of the same input; and forward-inverse round trips.
 */
class TransformTest {
    private static final int[][] SHAPES = {
        {1}, {2}, {7}, {13}, {16}, {30}, {97},
        {3, 5}, {4, 7}, {1, 6}, {5, 1}, {6, 6},
        {2, 3, 5}, {3, 4, 7}, {1, 1, 1}, {2, 2, 3}, {5, 3, 2},
    };
    private static final int[][] IN_PLACE_SHAPES = {{1}, {7}, {16}, {4, 6}, {3, 5}, {2, 3, 5}};

    /** One transform to check: kind, sizes, batch (1D only), placement and direction. */
    record Case(Kind kind, int[] dims, int batch, boolean inPlace, int direction) {
        @Override
        public String toString() {
            return kind + " " + Arrays.toString(dims) + (batch > 1 ? " x" + batch : "")
                    + (inPlace ? " in place" : "") + (kind.takesDirection() ? (direction < 0 ? " forward" : " inverse") : "");
        }
    }

    static Stream<Arguments> cases() {
        List<Case> cases = new ArrayList<>();
        for (Kind kind : Kind.values()) {
            for (int[] dims : SHAPES) addDirections(cases, kind, dims, 1, false);
            for (int[] batched : new int[][] {{11, 3}, {8, 5}, {1, 4}, {6, 2}}) {
                addDirections(cases, kind, new int[] {batched[0]}, batched[1], false);
            }
            for (int[] dims : IN_PLACE_SHAPES) addDirections(cases, kind, dims, 1, true);
            addDirections(cases, kind, new int[] {9}, 3, true);
        }
        return cases.stream().map(Arguments::of);
    }

    private static void addDirections(List<Case> cases, Kind kind, int[] dims, int batch, boolean inPlace) {
        cases.add(new Case(kind, dims, batch, inPlace, VexorSpectral.CUFFT_FORWARD));
        if (kind.takesDirection()) cases.add(new Case(kind, dims, batch, inPlace, VexorSpectral.CUFFT_INVERSE));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("cases")
    void matchesTheNaiveDft(Case c) {
        Kind kind = c.kind();
        int n = NaiveDft.points(c.dims());
        int last = c.dims()[c.dims().length - 1];
        int rows = c.batch() * (n / last);
        Random random = new Random(c.toString().hashCode());

        // Per batch: the input as the device will hold it, and what the naive DFT makes of it.
        int inDense = kind.input.rowReals(last, false) * (n / last);
        int outDense = kind.output.rowReals(last, false) * (n / last);
        double[] input = new double[c.batch() * inDense];
        double[] expected = new double[c.batch() * outDense];
        for (int b = 0; b < c.batch(); b++) {
            double[][] pair = inputAndExpected(kind, c.dims(), c.direction(), random);
            System.arraycopy(pair[0], 0, input, b * inDense, inDense);
            System.arraycopy(pair[1], 0, expected, b * outDense, outDense);
        }

        double[] inBuffer = Kind.pack(input, kind.input, last, c.inPlace());
        int outReals = rows * kind.output.rowReals(last, c.inPlace());
        cufftHandle plan = new cufftHandle();
        assertEquals(cufftResult.CUFFT_SUCCESS, kind.plan(plan, c.dims(), c.batch()));
        double[] result;
        if (c.inPlace()) {
            try (DeviceMemory data = new DeviceMemory(Math.max(inBuffer.length, outReals), kind.isDouble)) {
                data.write(inBuffer);
                assertEquals(cufftResult.CUFFT_SUCCESS, kind.execute(plan, data.pointer, data.pointer, c.direction()));
                result = data.read(outReals);
            }
        } else {
            try (DeviceMemory in = new DeviceMemory(inBuffer.length, kind.isDouble);
                    DeviceMemory out = new DeviceMemory(outReals, kind.isDouble)) {
                in.write(inBuffer);
                assertEquals(cufftResult.CUFFT_SUCCESS, kind.execute(plan, in.pointer, out.pointer, c.direction()));
                result = out.read(outReals);
            }
        }
        assertEquals(cufftResult.CUFFT_SUCCESS, VexorSpectral.cufftDestroy(plan));
        assertClose(expected, Kind.unpack(result, kind.output, last, c.inPlace(), rows), kind.isDouble);
    }

    /** One transform's dense input (rounded to the device's precision) and its naive DFT. */
    private static double[][] inputAndExpected(Kind kind, int[] dims, int direction, Random random) {
        int n = NaiveDft.points(dims);
        switch (kind.input) {
            case COMPLEX: {
                double[] x = rounded(randoms(2 * n, random), kind);
                return new double[][] {x, NaiveDft.transform(x, dims, direction)};
            }
            case REAL: {
                double[] x = rounded(randoms(n, random), kind);
                return new double[][] {x, NaiveDft.half(NaiveDft.transform(NaiveDft.complexOf(x), dims, -1), dims)};
            }
            default: {
                // A half spectrum of a real signal, so that it is Hermitian as a real result needs.
                double[] spectrum = NaiveDft.transform(NaiveDft.complexOf(randoms(n, random)), dims, -1);
                double[] x = rounded(NaiveDft.half(spectrum, dims), kind);
                return new double[][] {x, NaiveDft.realParts(NaiveDft.transform(spectrum, dims, +1))};
            }
        }
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("roundTrips")
    void forwardThenInverseScalesByThePointCount(Kind forward, Kind inverse, int[] dims) {
        int n = NaiveDft.points(dims);
        int last = dims[dims.length - 1];
        Random random = new Random(7);
        double[] x = rounded(randoms(forward.input.rowReals(last, false) * (n / last), random), forward);
        int spectrumReals = forward.output.rowReals(last, false) * (n / last);
        cufftHandle there = new cufftHandle();
        cufftHandle back = new cufftHandle();
        assertEquals(0, forward.plan(there, dims, 1));
        assertEquals(0, inverse.plan(back, dims, 1));
        double[] result;
        try (DeviceMemory signal = new DeviceMemory(x.length, forward.isDouble);
                DeviceMemory spectrum = new DeviceMemory(spectrumReals, forward.isDouble)) {
            signal.write(x);
            assertEquals(0, forward.execute(there, signal.pointer, spectrum.pointer, VexorSpectral.CUFFT_FORWARD));
            assertEquals(0, inverse.execute(back, spectrum.pointer, signal.pointer, VexorSpectral.CUFFT_INVERSE));
            result = signal.read(x.length);
        }
        VexorSpectral.cufftDestroy(there);
        VexorSpectral.cufftDestroy(back);
        double[] scaled = x.clone();
        for (int i = 0; i < scaled.length; i++) scaled[i] *= n;
        assertClose(scaled, result, forward.isDouble);
    }

    static Stream<Arguments> roundTrips() {
        List<Arguments> trips = new ArrayList<>();
        for (int[] dims : new int[][] {{1000}, {12, 10}, {4, 5, 7}}) {
            trips.add(Arguments.of(Kind.C2C, Kind.C2C, dims));
            trips.add(Arguments.of(Kind.R2C, Kind.C2R, dims));
            trips.add(Arguments.of(Kind.Z2Z, Kind.Z2Z, dims));
            trips.add(Arguments.of(Kind.D2Z, Kind.Z2D, dims));
        }
        return trips.stream();
    }

    private static double[] randoms(int count, Random random) {
        double[] values = new double[count];
        for (int i = 0; i < count; i++) values[i] = 2 * random.nextDouble() - 1;
        return values;
    }

    private static double[] rounded(double[] values, Kind kind) {
        if (kind.isDouble) return values;
        double[] result = new double[values.length];
        for (int i = 0; i < values.length; i++) result[i] = (float) values[i];
        return result;
    }

    /** Equal within the precision's error, relative to the largest expected magnitude. */
    private static void assertClose(double[] expected, double[] actual, boolean isDouble) {
        assertEquals(expected.length, actual.length);
        double scale = 1;
        for (double v : expected) scale = Math.max(scale, Math.abs(v));
        double tolerance = (isDouble ? 1e-11 : 2e-5) * scale;
        for (int i = 0; i < expected.length; i++) {
            double error = Math.abs(expected[i] - actual[i]);
            int at = i;
            assertTrue(error <= tolerance,
                    () -> "value " + at + ": expected " + expected[at] + ", got " + actual[at] + " (tolerance " + tolerance + ")");
        }
    }
}
