package vexor.reliability;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.Arrays;
import java.util.Random;
import vexor.Pointer;
import vexor.vexorlinalg.VexorLinalg;
import vexor.vexorprimitives.CUDPPAlgorithm;
import vexor.vexorprimitives.CUDPPConfiguration;
import vexor.vexorprimitives.CUDPPDatatype;
import vexor.vexorprimitives.CUDPPHandle;
import vexor.vexorprimitives.CUDPPOperator;
import vexor.vexorprimitives.CUDPPOption;
import vexor.vexorprimitives.VexorPrimitives;
import vexor.vexorspectral.VexorSpectral;
import vexor.vexorspectral.cufftHandle;
import vexor.vexorspectral.cufftType;

/**
 * Work whose right answer is known: a matrix product of small integers (exact in floats), a
 * complex transform against a direct-sum DFT, and a radix sort against Arrays.sort. Each runs
 * on allocations and plans of its own, so any number of threads may run them at once, and
 * releases them before it returns. CUBLAS must be started.
 */
final class Workload {
    private Workload() {}

    /** All three, in one go. */
    static void verify(Random random) {
        product(random);
        transform(random, null);
        sort(random, null);
    }

    static Pointer upload(float[] values) {
        Pointer p = new Pointer();
        assertEquals(0, VexorLinalg.cublasAlloc(Math.max(1, values.length), 4, p));
        assertEquals(0, VexorLinalg.cublasSetVector(values.length, 4, Pointer.to(values), 1, p, 1));
        return p;
    }

    static Pointer upload(double[] values) {
        Pointer p = new Pointer();
        assertEquals(0, VexorLinalg.cublasAlloc(Math.max(1, values.length), 8, p));
        assertEquals(0, VexorLinalg.cublasSetVector(values.length, 8, Pointer.to(values), 1, p, 1));
        return p;
    }

    static Pointer upload(int[] values) {
        Pointer p = new Pointer();
        assertEquals(0, VexorLinalg.cublasAlloc(Math.max(1, values.length), 4, p));
        assertEquals(0, VexorLinalg.cublasSetVector(values.length, 4, Pointer.to(values), 1, p, 1));
        return p;
    }

    static void free(Pointer... pointers) {
        for (Pointer p : pointers) assertEquals(0, VexorLinalg.cublasFree(p));
    }

    /** C = A B for small integer matrices of random shape, checked exactly. */
    static void product(Random random) {
        int m = 1 + random.nextInt(12), n = 1 + random.nextInt(12), k = 1 + random.nextInt(12);
        float[] a = integers(random, m * k), b = integers(random, k * n);
        float[] expected = new float[m * n];
        for (int j = 0; j < n; j++) {
            for (int i = 0; i < m; i++) {
                long sum = 0;
                for (int l = 0; l < k; l++) sum += (long) a[i + l * m] * (long) b[l + j * k];
                expected[i + j * m] = sum;
            }
        }
        Pointer dA = upload(a), dB = upload(b), dC = upload(new float[m * n]);
        VexorLinalg.cublasSgemm('N', 'N', m, n, k, 1f, dA, m, dB, k, 0f, dC, m);
        assertEquals(0, VexorLinalg.cublasGetError(), "the product reported an error");
        float[] c = new float[m * n];
        assertEquals(0, VexorLinalg.cublasGetVector(m * n, 4, dC, 1, Pointer.to(c), 1));
        free(dA, dB, dC);
        assertArrayEquals(expected, c, "the product of " + m + "x" + k + " and " + k + "x" + n);
    }

    /**
     * A forward double complex transform of random integers, compared with a direct-sum DFT.
     * With a plan given it must be a 1D Z2Z plan of 16 points; otherwise one is made here.
     */
    static void transform(Random random, cufftHandle shared) {
        int n = shared != null ? 16 : 1 << (1 + random.nextInt(6));
        cufftHandle plan = shared;
        if (plan == null) {
            plan = new cufftHandle();
            assertEquals(0, VexorSpectral.cufftPlan1d(plan, n, cufftType.CUFFT_Z2Z, 1));
        }
        double[] x = new double[2 * n];
        for (int i = 0; i < x.length; i++) x[i] = random.nextInt(17) - 8;
        Pointer in = upload(x), out = upload(new double[2 * n]);
        assertEquals(0, VexorSpectral.cufftExecZ2Z(plan, in, out, VexorSpectral.CUFFT_FORWARD));
        double[] y = new double[2 * n];
        assertEquals(0, VexorLinalg.cublasGetVector(2 * n, 8, out, 1, Pointer.to(y), 1));
        free(in, out);
        if (shared == null) assertEquals(0, VexorSpectral.cufftDestroy(plan));
        double[] expected = dft(x, n);
        for (int i = 0; i < y.length; i++) {
            assertEquals(expected[i], y[i], 1e-9 * (1 + Math.abs(expected[i])), "transform value " + i + " of " + n);
        }
    }

    /** Keys sorted as unsigned ints by all 32 bits, compared with Arrays.sort. */
    static void sort(Random random, CUDPPHandle shared) {
        int n = 1 + random.nextInt(2000);
        CUDPPHandle plan = shared;
        if (plan == null) {
            plan = new CUDPPHandle();
            assertEquals(0, VexorPrimitives.cudppPlan(plan, sortConfiguration(), 2000, 1, 0));
        }
        int[] keys = new int[n];
        for (int i = 0; i < n; i++) keys[i] = random.nextInt();
        Pointer d = upload(keys);
        assertEquals(0, VexorPrimitives.cudppSort(plan, d, null, 32, n));
        int[] sorted = new int[n];
        assertEquals(0, VexorLinalg.cublasGetVector(n, 4, d, 1, Pointer.to(sorted), 1));
        free(d);
        if (shared == null) assertEquals(0, VexorPrimitives.cudppDestroyPlan(plan));
        // Unsigned order: flip the sign bit, sort as signed, flip back.
        int[] expected = Arrays.stream(keys).map(k -> k ^ Integer.MIN_VALUE).sorted().map(k -> k ^ Integer.MIN_VALUE)
                .toArray();
        assertArrayEquals(expected, sorted, "the sort of " + n + " keys");
    }

    static CUDPPConfiguration sortConfiguration() {
        return new CUDPPConfiguration(CUDPPAlgorithm.CUDPP_SORT_RADIX, CUDPPOperator.CUDPP_ADD,
                CUDPPDatatype.CUDPP_UINT, CUDPPOption.CUDPP_OPTION_KEYS_ONLY);
    }

    private static float[] integers(Random random, int n) {
        float[] values = new float[n];
        for (int i = 0; i < n; i++) values[i] = random.nextInt(21) - 10;
        return values;
    }

    // X[k] = sum_j x[j] exp(-2 pi i j k / n), the forward transform's sign.
    private static double[] dft(double[] x, int n) {
        double[] result = new double[2 * n];
        for (int k = 0; k < n; k++) {
            double re = 0, im = 0;
            for (int j = 0; j < n; j++) {
                double angle = -2 * Math.PI * ((long) j * k % n) / n;
                double c = Math.cos(angle), s = Math.sin(angle);
                re += x[2 * j] * c - x[2 * j + 1] * s;
                im += x[2 * j] * s + x[2 * j + 1] * c;
            }
            result[2 * k] = re;
            result[2 * k + 1] = im;
        }
        return result;
    }
}
