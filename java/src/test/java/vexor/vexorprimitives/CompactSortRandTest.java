package vexor.vexorprimitives;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static vexor.vexorprimitives.CUDPPResult.CUDPP_SUCCESS;

import java.util.Arrays;
import java.util.Comparator;
import java.util.Random;
import java.util.stream.IntStream;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.EnumSource;
import org.junit.jupiter.api.Test;

/** Stream compaction, radix sort and random numbers against plain Java. */
class CompactSortRandTest {
    private static CUDPPHandle plan(int algorithm, int datatype, int options, long n) {
        CUDPPHandle plan = new CUDPPHandle();
        assertEquals(CUDPP_SUCCESS,
                VexorPrimitives.cudppPlan(plan, new CUDPPConfiguration(algorithm, 0, datatype, options), n, 1, 0));
        return plan;
    }

    @ParameterizedTest
    @EnumSource(ElementType.class)
    void compactionKeepsTheFlaggedElementsInOrderAndCountsThem(ElementType type) {
        int n = 100_003;
        Random random = new Random(type.ordinal());
        double[] input = type.random(random, n, CUDPPOperator.CUDPP_ADD);
        int[] valid = new int[n];
        for (int i = 0; i < n; i++) valid[i] = random.nextInt(10) < 3 ? random.nextInt() | 1 : 0;
        for (boolean backward : new boolean[] {false, true}) {
            int[] kept = IntStream.range(0, n).filter(i -> valid[i] != 0).toArray();
            double[] expected = new double[kept.length];
            for (int k = 0; k < kept.length; k++) expected[k] = input[kept[backward ? kept.length - 1 - k : k]];
            int direction = backward ? CUDPPOption.CUDPP_OPTION_BACKWARD : CUDPPOption.CUDPP_OPTION_FORWARD;
            CUDPPHandle plan = plan(CUDPPAlgorithm.CUDPP_COMPACT, type.code, direction, n);
            try (Device in = Device.of(type.encode(input)); Device flags = Device.of(valid);
                    Device out = new Device(n * type.size); Device count = new Device(Device.SIZE_T_BYTES)) {
                assertEquals(CUDPP_SUCCESS,
                        VexorPrimitives.cudppCompact(plan, out.pointer, count.pointer, in.pointer, flags.pointer, n));
                assertEquals(kept.length, count.readSize());
                double[] actual = Arrays.copyOf(type.decode(out.read()), kept.length);
                assertArrayEquals(expected, actual, "backward=" + backward);
            } finally {
                assertEquals(CUDPP_SUCCESS, VexorPrimitives.cudppDestroyPlan(plan));
            }
        }
    }

    /** Indices 0..n-1 in the stable order of their keys under the comparator. */
    private static int[] stableOrder(int n, Comparator<Integer> byKey) {
        return IntStream.range(0, n).boxed().sorted(byKey).mapToInt(Integer::intValue).toArray();
    }

    @ParameterizedTest(name = "keyBits={0} pairs={1}")
    @CsvSource({"32, false", "32, true", "12, true", "7, false", "1, true"})
    void unsignedKeysSortStablyByTheirLowBits(int keyBits, boolean pairs) {
        int n = 300_007;
        Random random = new Random(keyBits);
        int[] keys = random.ints(n).toArray();
        long mask = keyBits == 32 ? 0xFFFFFFFFL : (1L << keyBits) - 1;
        int[] order = stableOrder(n, Comparator.comparingLong(i -> keys[i] & mask));
        int options = pairs ? CUDPPOption.CUDPP_OPTION_KEY_VALUE_PAIRS : CUDPPOption.CUDPP_OPTION_KEYS_ONLY;
        CUDPPHandle plan = plan(CUDPPAlgorithm.CUDPP_SORT_RADIX, CUDPPDatatype.CUDPP_UINT, options, n);
        try (Device deviceKeys = Device.of(keys); Device values = Device.of(IntStream.range(0, n).toArray())) {
            assertEquals(CUDPP_SUCCESS,
                    VexorPrimitives.cudppSort(plan, deviceKeys.pointer, pairs ? values.pointer : null, keyBits, n));
            // Stability shows in the full keys, whose high bits keep the original order.
            assertArrayEquals(IntStream.of(order).map(i -> keys[i]).toArray(), deviceKeys.readInts());
            assertArrayEquals(pairs ? order : IntStream.range(0, n).toArray(), values.readInts());
        } finally {
            assertEquals(CUDPP_SUCCESS, VexorPrimitives.cudppDestroyPlan(plan));
        }
    }

    @ParameterizedTest(name = "pairs={0}")
    @CsvSource({"false", "true"})
    void floatKeysSortInFloatOrder(boolean pairs) {
        int n = 100_003;
        Random random = new Random(3);
        float[] keys = new float[n];
        for (int i = 0; i < n; i++) {
            // Repeats, so that stability shows; large and tiny magnitudes of both signs.
            keys[i] = (random.nextInt(4001) - 2000) * (float) Math.pow(10, random.nextInt(11) - 5) + 0.5f;
        }
        int[] bits = new int[n];
        for (int i = 0; i < n; i++) bits[i] = Float.floatToRawIntBits(keys[i]);
        int[] order = stableOrder(n, (a, b) -> Float.compare(keys[a], keys[b]));
        int options = pairs ? CUDPPOption.CUDPP_OPTION_KEY_VALUE_PAIRS : CUDPPOption.CUDPP_OPTION_KEYS_ONLY;
        CUDPPHandle plan = plan(CUDPPAlgorithm.CUDPP_SORT_RADIX, CUDPPDatatype.CUDPP_FLOAT, options, n);
        try (Device deviceKeys = Device.of(bits); Device values = Device.of(IntStream.range(0, n).toArray())) {
            assertEquals(CUDPP_SUCCESS, VexorPrimitives.cudppSort(plan, deviceKeys.pointer, values.pointer, 32, n));
            assertArrayEquals(IntStream.of(order).map(i -> bits[i]).toArray(), deviceKeys.readInts());
            if (pairs) assertArrayEquals(order, values.readInts());
        } finally {
            assertEquals(CUDPP_SUCCESS, VexorPrimitives.cudppDestroyPlan(plan));
        }
    }

    private static int[] rand(CUDPPHandle plan, Integer seed, int n) {
        if (seed != null) VexorPrimitives.cudppRandSeed(plan, seed);
        try (Device out = new Device(n * 4)) {
            assertEquals(CUDPP_SUCCESS, VexorPrimitives.cudppRand(plan, out.pointer, n));
            return out.readInts();
        }
    }

    @Test
    void randomNumbersDependOnlyOnTheSeed() {
        int n = 100_000;
        CUDPPHandle plan = plan(CUDPPAlgorithm.CUDPP_RAND_MD5, CUDPPDatatype.CUDPP_UINT, 0, n);
        CUDPPHandle other = plan(CUDPPAlgorithm.CUDPP_RAND_MD5, CUDPPDatatype.CUDPP_UINT, 0, n);
        try {
            int[] first = rand(plan, 42, n);
            assertArrayEquals(first, rand(plan, null, n), "the same seed again");
            assertArrayEquals(first, rand(other, 42, n), "another plan with the same seed");
            int[] negative = rand(plan, -42, n);
            assertNotEquals(Arrays.hashCode(first), Arrays.hashCode(negative));
            assertArrayEquals(first, rand(plan, 42, n), "back to the first seed");
            // Every bit is set in about half of the words.
            for (int bit = 0; bit < 32; bit++) {
                final int b = bit;
                long set = IntStream.of(first).filter(v -> (v >>> b & 1) != 0).count();
                assertEquals(n / 2.0, set, n * 0.01, "bit " + bit);
            }
        } finally {
            assertEquals(CUDPP_SUCCESS, VexorPrimitives.cudppDestroyPlan(plan));
            assertEquals(CUDPP_SUCCESS, VexorPrimitives.cudppDestroyPlan(other));
        }
    }
}
