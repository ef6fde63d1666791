package vexor.vexorprimitives;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static vexor.vexorprimitives.CUDPPOption.CUDPP_OPTION_BACKWARD;
import static vexor.vexorprimitives.CUDPPOption.CUDPP_OPTION_EXCLUSIVE;
import static vexor.vexorprimitives.CUDPPOption.CUDPP_OPTION_FORWARD;
import static vexor.vexorprimitives.CUDPPOption.CUDPP_OPTION_INCLUSIVE;
import static vexor.vexorprimitives.CUDPPResult.CUDPP_SUCCESS;

import java.util.Arrays;
import java.util.Random;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** Plain, multi-row and segmented scans against sequential references. */
class ScanTest {
    private static final int[] OPERATORS = {
        CUDPPOperator.CUDPP_ADD, CUDPPOperator.CUDPP_MULTIPLY, CUDPPOperator.CUDPP_MIN, CUDPPOperator.CUDPP_MAX,
    };

    /** Every type, operator, kind and direction. */
    static Stream<Arguments> everyScan() {
        Stream.Builder<Arguments> cases = Stream.builder();
        for (ElementType type : ElementType.values()) {
            for (int op : OPERATORS) {
                for (boolean inclusive : new boolean[] {true, false}) {
                    for (boolean backward : new boolean[] {false, true}) {
                        cases.add(Arguments.of(type, CUDPPOperator.stringFor(op), op, inclusive, backward));
                    }
                }
            }
        }
        return cases.build();
    }

    static int options(boolean inclusive, boolean backward) {
        return (inclusive ? CUDPP_OPTION_INCLUSIVE : CUDPP_OPTION_EXCLUSIVE)
                | (backward ? CUDPP_OPTION_BACKWARD : CUDPP_OPTION_FORWARD);
    }

    private static CUDPPHandle plan(int algorithm, ElementType type, int op, int options, long n, long rows,
            long pitch) {
        CUDPPHandle plan = new CUDPPHandle();
        assertEquals(CUDPP_SUCCESS,
                VexorPrimitives.cudppPlan(plan, new CUDPPConfiguration(algorithm, op, type.code, options), n, rows, pitch));
        return plan;
    }

    @ParameterizedTest(name = "{0} {1} inclusive={3} backward={4}")
    @MethodSource("everyScan")
    void scanMatchesTheSequentialScan(ElementType type, String name, int op, boolean inclusive, boolean backward) {
        // Long enough to be split between threads.
        int n = 200_003;
        double[] input = type.random(new Random(n + op), n, op);
        CUDPPHandle plan = plan(CUDPPAlgorithm.CUDPP_SCAN, type, op, options(inclusive, backward), n, 1, 0);
        try (Device in = Device.of(type.encode(input)); Device out = new Device(n * type.size)) {
            assertEquals(CUDPP_SUCCESS, VexorPrimitives.cudppScan(plan, out.pointer, in.pointer, n));
            type.assertMatches(op, Reference.scan(type, op, inclusive, backward, input, null), type.decode(out.read()),
                    input);
        } finally {
            assertEquals(CUDPP_SUCCESS, VexorPrimitives.cudppDestroyPlan(plan));
        }
    }

    @Test
    void scanInPlaceAndOfFewerElementsThanPlanned() {
        ElementType type = ElementType.INT;
        double[] input = {5, 1, 4, 2, 3};
        CUDPPHandle plan = plan(CUDPPAlgorithm.CUDPP_SCAN, type, CUDPPOperator.CUDPP_ADD, options(true, false), 100, 1, 0);
        try (Device data = Device.of(type.encode(input))) {
            assertEquals(CUDPP_SUCCESS, VexorPrimitives.cudppScan(plan, data.pointer, data.pointer, 4));
            assertArrayEquals(new double[] {5, 6, 10, 12, 3}, type.decode(data.read()));
            assertEquals(CUDPP_SUCCESS, VexorPrimitives.cudppScan(plan, data.pointer, data.pointer, 0));
        } finally {
            VexorPrimitives.cudppDestroyPlan(plan);
        }
    }

    @ParameterizedTest(name = "{0} {1} inclusive={3} backward={4}")
    @MethodSource("everyScan")
    void segmentedScanRestartsAtEveryFlag(ElementType type, String name, int op, boolean inclusive,
            boolean backward) {
        int n = 50_021;
        Random random = new Random(n * 7 + op);
        double[] input = type.random(random, n, op);
        int[] flags = new int[n];
        for (int i = 0; i < n; i++) flags[i] = random.nextInt(100) < 3 ? 1 + random.nextInt(1000) : 0;
        CUDPPHandle plan = plan(CUDPPAlgorithm.CUDPP_SEGMENTED_SCAN, type, op, options(inclusive, backward), n, 1, 0);
        try (Device in = Device.of(type.encode(input)); Device heads = Device.of(flags);
                Device out = new Device(n * type.size)) {
            assertEquals(CUDPP_SUCCESS,
                    VexorPrimitives.cudppSegmentedScan(plan, out.pointer, in.pointer, heads.pointer, n));
            type.assertMatches(op, Reference.scan(type, op, inclusive, backward, input, flags),
                    type.decode(out.read()), input);
        } finally {
            assertEquals(CUDPP_SUCCESS, VexorPrimitives.cudppDestroyPlan(plan));
        }
    }

    @Test
    void multiScanScansEachRowAtItsPitchAndLeavesTheGapsAlone() {
        int n = 300;
        int rows = 5;
        int pitch = 320;
        for (ElementType type : new ElementType[] {ElementType.INT, ElementType.FLOAT, ElementType.UCHAR}) {
            int op = type == ElementType.FLOAT ? CUDPPOperator.CUDPP_MAX : CUDPPOperator.CUDPP_ADD;
            boolean backward = type == ElementType.FLOAT;
            double[] input = type.random(new Random(type.ordinal()), rows * pitch, op);
            CUDPPHandle plan = plan(CUDPPAlgorithm.CUDPP_SCAN, type, op, options(false, backward), n, rows, pitch);
            try (Device in = Device.of(type.encode(input)); Device out = new Device(rows * pitch * type.size)) {
                assertEquals(CUDPP_SUCCESS, VexorPrimitives.cudppMultiScan(plan, out.pointer, in.pointer, n, rows));
                double[] actual = type.decode(out.read());
                for (int r = 0; r < rows; r++) {
                    double[] row = Arrays.copyOfRange(input, r * pitch, r * pitch + n);
                    double[] expected = Reference.scan(type, op, false, backward, row, null);
                    type.assertMatches(op, expected, Arrays.copyOfRange(actual, r * pitch, r * pitch + n), row);
                    assertArrayEquals(new double[pitch - n], Arrays.copyOfRange(actual, r * pitch + n, (r + 1) * pitch),
                            "gap after row " + r);
                }
            } finally {
                assertEquals(CUDPP_SUCCESS, VexorPrimitives.cudppDestroyPlan(plan));
            }
        }
    }
}
