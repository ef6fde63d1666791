package vexor.bench;

import static vexor.bench.Bench.best;
import static vexor.bench.Bench.report;
import static vexor.bench.Bench.time;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import vexor.Pointer;
import vexor.vexorlinalg.VexorLinalg;

/** Transfers: the cost of a small call, and the bandwidth of a large one against memcpy. */
final class TransferBench {
    private TransferBench() {}

    static void run() {
        VexorLinalg.cublasInit();
        Pointer device = new Pointer();
        VexorLinalg.cublasAlloc(16, 4, device);
        float[] small = new float[4];
        Pointer smallHost = Pointer.to(small);
        int calls = 2_000_000;
        for (int warm = 0; warm < 3; warm++) {
            time(() -> { for (int i = 0; i < calls; i++) References.emptyCall(); });
            time(() -> { for (int i = 0; i < calls; i++) VexorLinalg.cublasSetVector(4, 4, smallHost, 1, device, 1); });
        }
        long empty = best(5, () -> time(() -> { for (int i = 0; i < calls; i++) References.emptyCall(); }));
        long transfer = best(5, () -> time(() -> {
            for (int i = 0; i < calls; i++) VexorLinalg.cublasSetVector(4, 4, smallHost, 1, device, 1);
        }));
        report("cublasSetVector of 4 floats from a float[] / empty JNI call", (double) transfer / empty,
                "reported, to be driven down");
        VexorLinalg.cublasFree(device);

        int bytes = 64 << 20;
        int floats = bytes / 4;
        Pointer big = new Pointer();
        VexorLinalg.cublasAlloc(floats, 4, big);
        ByteBuffer direct = ByteBuffer.allocateDirect(bytes).order(ByteOrder.nativeOrder());
        Pointer directHost = Pointer.to(direct);
        float[] heap = new float[floats];
        Pointer heapHost = Pointer.to(heap);
        long memcpy = References.memcpyNanos(bytes, 10);
        long setDirect = best(10, () -> time(() -> VexorLinalg.cublasSetVector(floats, 4, directHost, 1, big, 1)));
        long getDirect = best(10, () -> time(() -> VexorLinalg.cublasGetVector(floats, 4, big, 1, directHost, 1)));
        long setHeap = best(10, () -> time(() -> VexorLinalg.cublasSetVector(floats, 4, heapHost, 1, big, 1)));
        long getHeap = best(10, () -> time(() -> VexorLinalg.cublasGetVector(floats, 4, big, 1, heapHost, 1)));
        report("64 MiB SetVector from a direct buffer, speed / memcpy", (double) memcpy / setDirect, ">= 0.9");
        report("64 MiB GetVector into a direct buffer, speed / memcpy", (double) memcpy / getDirect, ">= 0.9");
        report("64 MiB SetVector from a float[], speed / memcpy", (double) memcpy / setHeap, ">= 0.9");
        report("64 MiB GetVector into a float[], speed / memcpy", (double) memcpy / getHeap, ">= 0.9");
        VexorLinalg.cublasFree(big);
        VexorLinalg.cublasShutdown();
    }
}
