package vexor.examples;

import static vexor.examples.Example.check;

import java.util.Arrays;
import java.util.Random;
import java.util.stream.IntStream;
import vexor.Pointer;
import vexor.vexorlinalg.VexorLinalg;
import vexor.vexorprimitives.CUDPPAlgorithm;
import vexor.vexorprimitives.CUDPPConfiguration;
import vexor.vexorprimitives.CUDPPDatatype;
import vexor.vexorprimitives.CUDPPHandle;
import vexor.vexorprimitives.CUDPPOperator;
import vexor.vexorprimitives.CUDPPOption;
import vexor.vexorprimitives.CUDPPResult;
import vexor.vexorprimitives.VexorPrimitives;

/** CUDPP: a radix sort of a million keys and a stream compaction, on device memory. */
final class PrimitivesExample {
    private PrimitivesExample() {}

    private static final int N = 1 << 20;
    /** Bytes of the size_t in which the compaction writes its count. */
    private static final int SIZE_T = "32".equals(System.getProperty("sun.arch.data.model")) ? 4 : 8;

    static void run() {
        check(VexorLinalg.cublasInit() == 0, "CUBLAS started, for device memory");
        sortAMillionKeys();
        compactTheEvenOnes();
        check(VexorLinalg.cublasShutdown() == 0, "CUBLAS shut down");
    }

    private static void sortAMillionKeys() {
        int[] keys = new Random(2024).ints(N).toArray();
        Pointer device = new Pointer();
        VexorLinalg.cublasAlloc(N, 4, device);
        VexorLinalg.cublasSetVector(N, 4, Pointer.to(keys), 1, device, 1);

        CUDPPHandle plan = new CUDPPHandle();
        CUDPPConfiguration config = new CUDPPConfiguration(CUDPPAlgorithm.CUDPP_SORT_RADIX, CUDPPOperator.CUDPP_ADD,
                CUDPPDatatype.CUDPP_UINT, CUDPPOption.CUDPP_OPTION_KEYS_ONLY);
        check(VexorPrimitives.cudppPlan(plan, config, N, 1, 0) == CUDPPResult.CUDPP_SUCCESS,
                "radix sort plan created: " + plan);
        int result = VexorPrimitives.cudppSort(plan, device, null, 32, N);
        check(result == CUDPPResult.CUDPP_SUCCESS, "sorted " + N + " keys: " + CUDPPResult.stringFor(result));

        int[] sorted = new int[N];
        VexorLinalg.cublasGetVector(N, 4, device, 1, Pointer.to(sorted), 1);
        // Unsigned order: flip the sign bit, sort as signed, flip back.
        int[] expected = IntStream.of(keys).map(k -> k ^ Integer.MIN_VALUE).sorted().map(k -> k ^ Integer.MIN_VALUE)
                .toArray();
        check(Arrays.equals(sorted, expected), "the keys come back in unsigned order, as Java sorts them");

        VexorPrimitives.cudppDestroyPlan(plan);
        VexorLinalg.cublasFree(device);
    }

    private static void compactTheEvenOnes() {
        int[] values = IntStream.range(0, N).map(i -> i * 3).toArray();
        int[] isEven = IntStream.of(values).map(v -> v % 2 == 0 ? 1 : 0).toArray();
        Pointer in = new Pointer();
        Pointer flags = new Pointer();
        Pointer out = new Pointer();
        Pointer count = new Pointer();
        VexorLinalg.cublasAlloc(N, 4, in);
        VexorLinalg.cublasAlloc(N, 4, flags);
        VexorLinalg.cublasAlloc(N, 4, out);
        VexorLinalg.cublasAlloc(1, SIZE_T, count);
        VexorLinalg.cublasSetVector(N, 4, Pointer.to(values), 1, in, 1);
        VexorLinalg.cublasSetVector(N, 4, Pointer.to(isEven), 1, flags, 1);

        CUDPPHandle plan = new CUDPPHandle();
        CUDPPConfiguration config = new CUDPPConfiguration(CUDPPAlgorithm.CUDPP_COMPACT, CUDPPOperator.CUDPP_ADD,
                CUDPPDatatype.CUDPP_INT, CUDPPOption.CUDPP_OPTION_FORWARD);
        check(VexorPrimitives.cudppPlan(plan, config, N, 1, 0) == CUDPPResult.CUDPP_SUCCESS, "compaction plan created");
        int result = VexorPrimitives.cudppCompact(plan, out, count, in, flags, N);
        check(result == CUDPPResult.CUDPP_SUCCESS, "compacted: " + CUDPPResult.stringFor(result));

        long[] kept = new long[1];  // a 4-byte size_t fills its low half (little-endian)
        VexorLinalg.cublasGetVector(1, SIZE_T, count, 1, Pointer.to(kept), 1);
        int[] expected = IntStream.of(values).filter(v -> v % 2 == 0).toArray();
        check(kept[0] == expected.length, "kept " + kept[0] + " of " + N + " values, the even ones");
        int[] compacted = new int[expected.length];
        VexorLinalg.cublasGetVector(expected.length, 4, out, 1, Pointer.to(compacted), 1);
        check(Arrays.equals(compacted, expected), "the even values, in their order: 0, 6, 12, ...");

        VexorPrimitives.cudppDestroyPlan(plan);
        for (Pointer p : new Pointer[] {in, flags, out, count}) {
            VexorLinalg.cublasFree(p);
        }
    }
}
