package vexor.bench;

import static vexor.bench.Bench.best;
import static vexor.bench.Bench.report;
import static vexor.bench.Bench.time;

import vexor.Pointer;
import vexor.vexorlinalg.VexorLinalg;

/**
 * BLAS routines: large matrix products through Java against the same OpenBLAS call made from
 * C, and the cost of a routine call that has no work against an empty JNI call.
 */
final class LinalgBench {
    private LinalgBench() {}

    private static final int N = 2048;

    static void run() {
        VexorLinalg.cublasInit();
        gemm(true);
        gemm(false);
        emptyRoutineCall();
        VexorLinalg.cublasShutdown();
    }

    private static Pointer matrix(boolean single, int salt) {
        Pointer device = new Pointer();
        VexorLinalg.cublasAlloc(N * N, single ? 4 : 8, device);
        if (single) {
            float[] values = new float[N * N];
            for (int i = 0; i < values.length; i++) values[i] = ((i + salt) % 17 - 8) / 8f;
            VexorLinalg.cublasSetVector(values.length, 4, Pointer.to(values), 1, device, 1);
        } else {
            double[] values = new double[N * N];
            for (int i = 0; i < values.length; i++) values[i] = ((i + salt) % 17 - 8) / 8.0;
            VexorLinalg.cublasSetVector(values.length, 8, Pointer.to(values), 1, device, 1);
        }
        return device;
    }

    private static void gemm(boolean single) {
        Pointer a = matrix(single, 0), b = matrix(single, 5), c = matrix(single, 9);
        Runnable product = single
                ? () -> VexorLinalg.cublasSgemm('N', 'N', N, N, N, 1f, a, N, b, N, 0f, c, N)
                : () -> VexorLinalg.cublasDgemm('N', 'N', N, N, N, 1.0, a, N, b, N, 0.0, c, N);
        product.run();
        long binding = Long.MAX_VALUE;
        long direct = Long.MAX_VALUE;
        // Alternate the two, so that a change of clock speed favours neither.
        for (int round = 0; round < 5; round++) {
            binding = Math.min(binding, best(3, () -> time(product)));
            direct = Math.min(direct, single ? LinalgReferences.sgemmNanos(N, 3) : LinalgReferences.dgemmNanos(N, 3));
        }
        String name = single ? "SGEMM" : "DGEMM";
        report(name + " 2048 x 2048, direct OpenBLAS time / binding time", (double) direct / binding, ">= 0.97");
        System.out.printf("    %s: binding %.1f ms, direct %.1f ms%n", name, binding / 1e6, direct / 1e6);
        for (Pointer p : new Pointer[] {a, b, c}) VexorLinalg.cublasFree(p);
        if (VexorLinalg.cublasGetError() != 0) throw new IllegalStateException(name + " failed");
    }

    private static void emptyRoutineCall() {
        Pointer x = new Pointer();
        Pointer y = new Pointer();
        VexorLinalg.cublasAlloc(1, 4, x);
        VexorLinalg.cublasAlloc(1, 4, y);
        int calls = 5_000_000;
        Runnable empty = () -> { for (int i = 0; i < calls; i++) References.emptyCall(); };
        Runnable saxpy = () -> { for (int i = 0; i < calls; i++) VexorLinalg.cublasSaxpy(0, 1f, x, 1, y, 1); };
        for (int warm = 0; warm < 3; warm++) {
            time(empty);
            time(saxpy);
        }
        long emptyTime = best(5, () -> time(empty));
        long saxpyTime = best(5, () -> time(saxpy));
        report("cublasSaxpy with n 0 / empty JNI call", (double) saxpyTime / emptyTime, "<= 3");
        System.out.printf("    per call: saxpy %.1f ns, empty %.1f ns%n", (double) saxpyTime / calls,
                (double) emptyTime / calls);
        VexorLinalg.cublasFree(x);
        VexorLinalg.cublasFree(y);
    }
}
