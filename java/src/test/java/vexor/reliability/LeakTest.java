package vexor.reliability;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.FloatBuffer;
import java.util.function.LongConsumer;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.extension.ExtendWith;
import vexor.Pointer;
import vexor.vexorlinalg.VexorLinalg;
import vexor.vexorprimitives.CUDPPAlgorithm;
import vexor.vexorprimitives.CUDPPConfiguration;
import vexor.vexorprimitives.CUDPPHandle;
import vexor.vexorprimitives.VexorPrimitives;
import vexor.vexorspectral.VexorSpectral;
import vexor.vexorspectral.cufftHandle;
import vexor.vexorspectral.cufftType;

/**
 * Memory stays flat over many calls: a million transfers through tables of pointers and heap
 * buffers, and a hundred thousand plan creations and destructions of each library. After a
 * warm-up tenth, the process's resident memory (/proc/self/statm) and the C heap's bytes in
 * use may not grow by more than noise, and the emulated heap's live bytes end where they
 * started. The Java heap is fixed and touched in advance (JAVA_TOOL_OPTIONS of the test), so
 * what grows is native memory.
 */
@ExtendWith(ReliabilityRun.class)
class LeakTest {
    // Growth allowed past the warm-up: room for the JVM's own compiled code and arenas. A leak
    // of one small block per transfer or plan would come to many times more.
    private static final long RESIDENT_SLACK = 24L << 20;
    private static final long MALLOC_SLACK = 8L << 20;
    private static final int POINTER_BYTES = Fields.WIDE ? 8 : 4;

    @Test
    void transfersThroughTablesAndHeapBuffersLeaveMemoryFlat(ReliabilityRun.Settings settings) throws IOException {
        long transfers = settings.number("transfers", 1_000_000);
        assertEquals(0, VexorLinalg.cublasInit());
        int n = 8;
        Pointer table = new Pointer(), values = new Pointer();
        assertEquals(0, VexorLinalg.cublasAlloc(n, POINTER_BYTES, table));
        assertEquals(0, VexorLinalg.cublasAlloc(n, 4, values));
        float[] sent = new float[n];
        flat("transfers", transfers / 4, i -> {
            // The addresses of a table go to the device and come back into fresh Pointers.
            Pointer[] out = new Pointer[n], back = new Pointer[n];
            for (int k = 0; k < n; k++) {
                out[k] = Fields.pointer(0x1000L * (k + 1), i & 0xff);
                back[k] = new Pointer();
            }
            assertEquals(0, VexorLinalg.cublasSetVector(n, POINTER_BYTES, Pointer.to(out), 1, table, 1));
            assertEquals(0, VexorLinalg.cublasGetVector(n, POINTER_BYTES, table, 1, Pointer.to(back), 1));
            // Floats through a heap buffer one way and an array the other.
            sent[(int) (i % n)] = i;
            float[] received = new float[n];
            assertEquals(0, VexorLinalg.cublasSetVector(n, 4, Pointer.to(FloatBuffer.wrap(sent)), 1, values, 1));
            assertEquals(0, VexorLinalg.cublasGetVector(n, 4, values, 1, Pointer.to(received), 1));
            if (i % 4096 == 0) {
                for (int k = 0; k < n; k++) assertEquals(0x1000L * (k + 1) + (i & 0xff), back[k].getNativePointer());
                assertArrayEquals(sent, received);
            }
        });
        Workload.free(table, values);
    }

    @Test
    void planCyclesLeaveMemoryFlat(ReliabilityRun.Settings settings) throws IOException {
        long cycles = settings.number("planCycles", 100_000);
        int[] kinds = {cufftType.CUFFT_C2C, cufftType.CUFFT_R2C, cufftType.CUFFT_C2R, cufftType.CUFFT_Z2Z,
            cufftType.CUFFT_D2Z, cufftType.CUFFT_Z2D};
        flat("FFT plans", cycles, i -> {
            cufftHandle plan = new cufftHandle();
            int n = 8 << (i % 4);
            int kind = kinds[(int) (i % kinds.length)];
            switch ((int) (i % 3)) {
                case 0:
                    assertEquals(0, VexorSpectral.cufftPlan1d(plan, n, kind, 2));
                    break;
                case 1:
                    assertEquals(0, VexorSpectral.cufftPlan2d(plan, n, 4, kind));
                    break;
                default:
                    assertEquals(0, VexorSpectral.cufftPlan3d(plan, 2, 4, n, kind));
                    break;
            }
            assertEquals(0, VexorSpectral.cufftDestroy(plan));
        });
        int[] rowStarts = {0, 1, 3, 3};
        int[] columns = {2, 0, 3, 1};
        flat("CUDPP plans", cycles, i -> {
            CUDPPConfiguration config = Arguments.SERVED[(int) (i % Arguments.SERVED.length)];
            CUDPPHandle plan = new CUDPPHandle();
            if (config.algorithm == CUDPPAlgorithm.CUDPP_SPMVMULT) {
                Pointer a = Pointer.to(new float[] {1, 2, 3, 4});
                assertEquals(0, VexorPrimitives.cudppSparseMatrix(plan, config, 4, 4, a, Pointer.to(rowStarts),
                        Pointer.to(columns)));
                assertEquals(0, VexorPrimitives.cudppDestroySparseMatrix(plan));
            } else {
                assertEquals(0, VexorPrimitives.cudppPlan(plan, config, 1000 + i % 1000, 4, 2000));
                assertEquals(0, VexorPrimitives.cudppDestroyPlan(plan));
            }
        });
    }

    /** Runs `count` steps, a tenth to warm up, and checks that memory stayed flat over the rest. */
    private static void flat(String what, long count, LongConsumer step) throws IOException {
        long live = TestHooks.liveBytes();
        long warmUp = count / 10;
        long started = System.nanoTime();
        for (long i = 0; i < warmUp; i++) step.accept(i);
        System.gc();
        long resident = FindingsTest.resident(), inUse = TestHooks.mallocInUse();
        for (long i = warmUp; i < count; i++) step.accept(i);
        System.gc();
        long residentGrowth = FindingsTest.resident() - resident, inUseGrowth = TestHooks.mallocInUse() - inUse;
        System.out.printf("  %s: %d steps in %.1f s; after the warm-up, resident memory %+d KiB, C heap %+d KiB%n",
                what, count, (System.nanoTime() - started) / 1e9, residentGrowth >> 10, inUseGrowth >> 10);
        assertEquals(live, TestHooks.liveBytes(), what + ": the emulated heap's live bytes");
        assertTrue(residentGrowth < RESIDENT_SLACK, what + ": resident memory grew by " + residentGrowth + " bytes");
        assertTrue(inUseGrowth < MALLOC_SLACK, what + ": the C heap grew by " + inUseGrowth + " bytes");
    }
}
