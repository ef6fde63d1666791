package vexor.bench;

import static vexor.bench.Bench.best;
import static vexor.bench.Bench.report;
import static vexor.bench.Bench.time;

import java.util.Random;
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

/** CUDPP through Java: the radix sort against std::sort, the scan against memcpy. */
final class PrimitivesBench {
    private PrimitivesBench() {}

    static void run() {
        VexorLinalg.cublasInit();
        radixSort();
        scan();
        VexorLinalg.cublasShutdown();
    }

    private static CUDPPHandle plan(int algorithm, int op, int datatype, int options, int n) {
        CUDPPHandle plan = new CUDPPHandle();
        int result = VexorPrimitives.cudppPlan(plan, new CUDPPConfiguration(algorithm, op, datatype, options), n, 1, 0);
        if (result != CUDPPResult.CUDPP_SUCCESS) {
            throw new IllegalStateException("plan refused: " + CUDPPResult.stringFor(result));
        }
        return plan;
    }

    private static void check(int result, String what) {
        if (result != CUDPPResult.CUDPP_SUCCESS) {
            throw new IllegalStateException(what + ": " + CUDPPResult.stringFor(result));
        }
    }

    private static void radixSort() {
        int n = 1 << 24;
        int[] keys = new Random(24).ints(n).toArray();
        Pointer device = new Pointer();
        VexorLinalg.cublasAlloc(n, 4, device);
        Pointer host = Pointer.to(keys);
        CUDPPHandle plan = plan(CUDPPAlgorithm.CUDPP_SORT_RADIX, CUDPPOperator.CUDPP_ADD, CUDPPDatatype.CUDPP_UINT,
                CUDPPOption.CUDPP_OPTION_KEYS_ONLY, n);
        // Each run sorts the same unsorted keys; the upload is not timed.
        long radix = best(7, () -> {
            VexorLinalg.cublasSetVector(n, 4, host, 1, device, 1);
            long[] result = new long[1];
            long elapsed = time(() -> result[0] = VexorPrimitives.cudppSort(plan, device, null, 32, n));
            check((int) result[0], "cudppSort");
            return elapsed;
        });
        long stdSort = PrimitivesReferences.stdSortNanos(keys, 3);
        System.out.printf("radix sort %.1f ms, std::sort %.1f ms%n", radix / 1e6, stdSort / 1e6);
        report("radix sort of 2^24 uint keys from Java, speed / std::sort", (double) stdSort / radix, ">= 5");
        VexorPrimitives.cudppDestroyPlan(plan);
        VexorLinalg.cublasFree(device);
    }

    private static void scan() {
        int n = 1 << 26;
        long bytes = 4L * n;
        Pointer in = new Pointer();
        Pointer out = new Pointer();
        VexorLinalg.cublasAlloc(n, 4, in);
        VexorLinalg.cublasAlloc(n, 4, out);
        int[] ones = new int[n];
        java.util.Arrays.fill(ones, 1);
        VexorLinalg.cublasSetVector(n, 4, Pointer.to(ones), 1, in, 1);
        CUDPPHandle plan = plan(CUDPPAlgorithm.CUDPP_SCAN, CUDPPOperator.CUDPP_ADD, CUDPPDatatype.CUDPP_INT,
                CUDPPOption.CUDPP_OPTION_FORWARD | CUDPPOption.CUDPP_OPTION_EXCLUSIVE, n);
        check(VexorPrimitives.cudppScan(plan, out, in, n), "cudppScan");  // first touch of the output pages
        long scan = best(10, () -> time(() -> VexorPrimitives.cudppScan(plan, out, in, n)));
        long memcpy = References.memcpyNanos(bytes, 10);
        int[] last = new int[1];
        VexorLinalg.cublasGetVector(1, 4, out.withByteOffset(bytes - 4), 1, Pointer.to(last), 1);
        if (last[0] != n - 1) {
            throw new IllegalStateException("exclusive scan of ones ends with " + last[0]);
        }
        System.out.printf("scan %.1f ms (%.1f GB/s read+write), memcpy %.1f ms%n", scan / 1e6, 2.0 * bytes / scan,
                memcpy / 1e6);
        report("exclusive add scan of 2^26 ints from Java, speed / memcpy", (double) memcpy / scan, ">= 0.5");
        VexorPrimitives.cudppDestroyPlan(plan);
        VexorLinalg.cublasFree(in);
        VexorLinalg.cublasFree(out);
    }
}
