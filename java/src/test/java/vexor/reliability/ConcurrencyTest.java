package vexor.reliability;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Random;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.atomic.AtomicReference;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.extension.ExtendWith;
import vexor.Pointer;
import vexor.vexorlinalg.VexorLinalg;
import vexor.vexorprimitives.CUDPPAlgorithm;
import vexor.vexorprimitives.CUDPPConfiguration;
import vexor.vexorprimitives.CUDPPHandle;
import vexor.vexorprimitives.CUDPPResult;
import vexor.vexorprimitives.VexorPrimitives;
import vexor.vexorspectral.VexorSpectral;
import vexor.vexorspectral.cufftHandle;
import vexor.vexorspectral.cufftResult;
import vexor.vexorspectral.cufftType;

/**
 * Sixteen Java threads at once, each on buffers of its own: products, transforms and sorts
 * (some on a plan that all of them share), plans made and destroyed, and mistakes of their
 * own. Every result must be right, and each thread's error query must report exactly the
 * failures of its own calls: the pending status word and the stand-in's last error are kept
 * per thread, so one thread's mistake never shows in, nor is collected by, another.
 */
@ExtendWith(ReliabilityRun.class)
class ConcurrencyTest {
    private static final String[] TASKS = {"product", "transform", "sort", "plans", "own errors"};

    @Test
    void threadsMixingTheLibrariesGetTheirOwnResultsAndErrors(ReliabilityRun.Settings settings) throws Exception {
        int threads = (int) settings.number("threads", 16);
        long millis = settings.number("concurrencySeconds", 12) * 1000;
        long seed = settings.number("seed", 20240607);
        long liveBefore = TestHooks.liveBytes();
        assertEquals(0, VexorLinalg.cublasInit());
        VexorLinalg.setLogLevel(0);  // the wrong-length arrays would each write a line
        cufftHandle sharedTransform = new cufftHandle();
        assertEquals(0, VexorSpectral.cufftPlan1d(sharedTransform, 16, cufftType.CUFFT_Z2Z, 1));
        CUDPPHandle sharedSort = new CUDPPHandle();
        assertEquals(0, VexorPrimitives.cudppPlan(sharedSort, Workload.sortConfiguration(), 2000, 1, 0));

        long[][] done = new long[threads][TASKS.length];
        AtomicReference<Throwable> failure = new AtomicReference<>();
        CountDownLatch start = new CountDownLatch(1);
        long deadline = System.nanoTime() + millis * 1_000_000;
        List<Thread> workers = new ArrayList<>();
        for (int t = 0; t < threads; t++) {
            int id = t;
            Thread worker = new Thread(() -> {
                Random random = new Random(seed + id);
                try {
                    start.await();
                    while (System.nanoTime() < deadline && failure.get() == null) {
                        int task = random.nextInt(TASKS.length);
                        run(task, random, sharedTransform, sharedSort);
                        // Nothing of another thread's is ever pending here.
                        assertEquals(0, VexorLinalg.cublasGetError(), "after " + TASKS[task] + " on thread " + id);
                        done[id][task]++;
                    }
                } catch (Throwable e) {
                    failure.compareAndSet(null, new AssertionError("thread " + id + ": " + e, e));
                }
            }, "worker " + t);
            workers.add(worker);
            worker.start();
        }
        start.countDown();
        try {
            for (Thread worker : workers) {
                worker.join(millis + 120_000);
                assertTrue(!worker.isAlive(), worker.getName() + " did not finish: "
                        + Arrays.toString(worker.getStackTrace()));
            }
        } finally {
            VexorLinalg.setLogLevel(1);
        }
        assertEquals(0, VexorSpectral.cufftDestroy(sharedTransform));
        assertEquals(0, VexorPrimitives.cudppDestroyPlan(sharedSort));
        assertNull(failure.get(), () -> failure.get().getMessage());

        long[] totals = new long[TASKS.length];
        for (long[] counts : done) for (int task = 0; task < TASKS.length; task++) totals[task] += counts[task];
        StringBuilder summary = new StringBuilder("  " + threads + " threads for " + millis / 1000 + " s:");
        for (int task = 0; task < TASKS.length; task++) {
            summary.append(' ').append(totals[task]).append(' ').append(TASKS[task]);
            assertTrue(totals[task] > 0, "no thread ran " + TASKS[task]);
        }
        System.out.println(summary);
        assertEquals(liveBefore, TestHooks.liveBytes(), "the emulated heap holds what it held before");
    }

    private static void run(int task, Random random, cufftHandle sharedTransform, CUDPPHandle sharedSort) {
        switch (task) {
            case 0:
                Workload.product(random);
                break;
            case 1:
                Workload.transform(random, random.nextBoolean() ? sharedTransform : null);
                break;
            case 2:
                Workload.sort(random, random.nextBoolean() ? sharedSort : null);
                break;
            case 3:
                plans(random);
                break;
            default:
                ownErrors(random);
                break;
        }
    }

    // A plan of each library made and destroyed, then destroyed again: the second answer is
    // that of a plan that no longer exists.
    private static void plans(Random random) {
        cufftHandle fft = new cufftHandle();
        int[] kinds = {cufftType.CUFFT_C2C, cufftType.CUFFT_R2C, cufftType.CUFFT_Z2Z, cufftType.CUFFT_D2Z};
        assertEquals(0, VexorSpectral.cufftPlan2d(fft, 1 + random.nextInt(16), 1 + random.nextInt(16),
                kinds[random.nextInt(kinds.length)]));
        assertEquals(0, VexorSpectral.cufftDestroy(fft));
        assertEquals(cufftResult.CUFFT_INVALID_PLAN, VexorSpectral.cufftDestroy(fft));
        CUDPPConfiguration config;
        do {
            config = Arguments.SERVED[random.nextInt(Arguments.SERVED.length)];
        } while (config.algorithm == CUDPPAlgorithm.CUDPP_SPMVMULT);
        CUDPPHandle plan = new CUDPPHandle();
        assertEquals(0, VexorPrimitives.cudppPlan(plan, config, 1 + random.nextInt(4096), 1, 0));
        assertEquals(0, VexorPrimitives.cudppDestroyPlan(plan));
        assertEquals(CUDPPResult.CUDPP_ERROR_INVALID_HANDLE, VexorPrimitives.cudppDestroyPlan(plan));
    }

    // Mistakes whose failures the error query of this thread, and only this one, reports once:
    // a routine's invalid option (the stand-in's last error), a refused allocation and a
    // parameter array of the wrong length (the binding's pending status word).
    private static void ownErrors(Random random) {
        Pointer x = Workload.upload(new float[] {1, 2, 3, 4});
        switch (random.nextInt(3)) {
            case 0:
                VexorLinalg.cublasSgemv('X', 2, 2, 1, x, 2, x, 1, 0, x, 1);
                assertEquals(VexorLinalg.CUBLAS_STATUS_INVALID_VALUE, VexorLinalg.cublasGetError());
                break;
            case 1:
                Pointer none = new Pointer();
                assertEquals(VexorLinalg.CUBLAS_STATUS_INVALID_VALUE, VexorLinalg.cublasAlloc(0, 4, none));
                assertEquals(VexorLinalg.CUBLAS_STATUS_INVALID_VALUE, VexorLinalg.cublasGetError());
                break;
            default:
                VexorLinalg.cublasSrotm(2, x, 1, x.withByteOffset(8), 1, new float[4]);
                assertEquals(VexorLinalg.LINALG_BINDING_ERROR, VexorLinalg.cublasGetError());
                break;
        }
        assertEquals(0, VexorLinalg.cublasGetError(), "an error is collected once");
        Workload.free(x);
    }
}
