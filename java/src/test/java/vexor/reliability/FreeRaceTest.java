package vexor.reliability;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.ByteBuffer;
import java.util.Set;
import java.util.concurrent.Semaphore;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.atomic.AtomicReference;
import java.util.concurrent.atomic.AtomicReferenceArray;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.extension.ExtendWith;
import vexor.Pointer;
import vexor.vexorlinalg.VexorLinalg;
import vexor.vexorprimitives.CUDPPHandle;
import vexor.vexorprimitives.CUDPPResult;
import vexor.vexorprimitives.VexorPrimitives;
import vexor.vexorspectral.VexorSpectral;
import vexor.vexorspectral.cufftHandle;
import vexor.vexorspectral.cufftResult;
import vexor.vexorspectral.cufftType;

/**
 * One thread works on 64 MiB device buffers while another frees one of them and allocates it
 * again, round after round: a free waits for the call that works on the memory, and a call
 * on memory already freed is refused with its library's out-of-range status. The process must
 * survive, and every status be success or that refusal. The freeing thread frees once the
 * worker has said it is about to call, so the two meet in most rounds whatever the machine's
 * load; nothing depends on how long anything takes.
 */
@ExtendWith(ReliabilityRun.class)
class FreeRaceTest {
    private static final int BYTES = 64 << 20;
    private static final int FLOATS = BYTES / 4;

    /** One call on the current buffers; returns its status. */
    private interface Work {
        int call(Pointer[] buffers);
    }

    @Test
    void productsSurviveTheirMatricesBeingFreed(ReliabilityRun.Settings settings) throws Exception {
        int n = 1024;
        race(settings, 3, buffers -> {
            VexorLinalg.cublasSgemm('n', 'n', n, n, n, 1, buffers[0], n, buffers[1], n, 0, buffers[2], n);
            return VexorLinalg.cublasGetError();
        }, Set.of(0, VexorLinalg.CUBLAS_STATUS_EXECUTION_FAILED));
    }

    @Test
    void transfersSurviveTheirSourceBeingFreed(ReliabilityRun.Settings settings) throws Exception {
        ByteBuffer host = ByteBuffer.allocateDirect(BYTES);
        race(settings, 1, buffers -> VexorLinalg.cublasGetVector(FLOATS, 4, buffers[0], 1, Pointer.to(host), 1),
                Set.of(0, VexorLinalg.CUBLAS_STATUS_MAPPING_ERROR));
    }

    @Test
    void transformsSurviveTheirDataBeingFreed(ReliabilityRun.Settings settings) throws Exception {
        cufftHandle plan = new cufftHandle();
        int points = 1 << 20;
        assertEquals(0, VexorSpectral.cufftPlan1d(plan, points, cufftType.CUFFT_C2C, BYTES / 8 / points));
        try {
            race(settings, 1,
                    buffers -> VexorSpectral.cufftExecC2C(plan, buffers[0], buffers[0], VexorSpectral.CUFFT_FORWARD),
                    Set.of(cufftResult.CUFFT_SUCCESS, cufftResult.CUFFT_EXEC_FAILED));
        } finally {
            assertEquals(0, VexorSpectral.cufftDestroy(plan));
        }
    }

    @Test
    void sortsSurviveTheirKeysBeingFreed(ReliabilityRun.Settings settings) throws Exception {
        CUDPPHandle plan = new CUDPPHandle();
        int keys = FLOATS / 4;
        assertEquals(0, VexorPrimitives.cudppPlan(plan, Workload.sortConfiguration(), keys, 1, 0));
        try {
            race(settings, 1, buffers -> VexorPrimitives.cudppSort(plan, buffers[0], null, 32, keys),
                    Set.of(CUDPPResult.CUDPP_SUCCESS, CUDPPResult.CUDPP_ERROR_UNKNOWN));
        } finally {
            assertEquals(0, VexorPrimitives.cudppDestroyPlan(plan));
        }
    }

    /**
     * Runs `work` on `count` fresh 64 MiB buffers in one thread while this one, for each round,
     * waits for the worker to be about to call, frees one buffer (in turn) and allocates it again.
     */
    private static void race(ReliabilityRun.Settings settings, int count, Work work, Set<Integer> allowed)
            throws Exception {
        int rounds = (int) settings.number("freeRaceRounds", 40);
        long liveBefore = TestHooks.liveBytes();
        assertEquals(0, VexorLinalg.cublasInit());
        AtomicReferenceArray<Pointer> current = new AtomicReferenceArray<>(count);
        for (int i = 0; i < count; i++) current.set(i, allocate());

        Semaphore aboutToCall = new Semaphore(0);
        AtomicBoolean freeingDone = new AtomicBoolean();
        AtomicReference<String> wrong = new AtomicReference<>();
        long[] calls = new long[1];
        Thread worker = new Thread(() -> {
            try {
                while (!freeingDone.get()) {
                    Pointer[] buffers = new Pointer[count];
                    for (int i = 0; i < count; i++) buffers[i] = current.get(i);
                    aboutToCall.release();
                    int status = work.call(buffers);
                    calls[0]++;
                    if (!allowed.contains(status)) {
                        wrong.compareAndSet(null, "call " + calls[0] + " gave " + status + ", expected one of " + allowed);
                    }
                }
            } catch (Throwable t) {
                wrong.compareAndSet(null, "the worker threw " + t);
            }
        }, "free-race worker");
        worker.start();
        try {
            for (int round = 0; round < rounds && wrong.get() == null; round++) {
                // A hang detector only: a worker that stopped calling ends the run.
                while (!aboutToCall.tryAcquire(1, TimeUnit.SECONDS)) {
                    if (!worker.isAlive()) break;
                }
                int index = round % count;
                assertEquals(0, VexorLinalg.cublasFree(current.get(index)));
                current.set(index, allocate());
            }
        } finally {
            freeingDone.set(true);
            worker.join(TimeUnit.SECONDS.toMillis(300));
        }
        assertTrue(!worker.isAlive(), "the worker is still inside a call");
        assertNull(wrong.get());
        assertTrue(calls[0] >= rounds, "the worker made " + calls[0] + " calls in " + rounds + " rounds");
        for (int i = 0; i < count; i++) assertEquals(0, VexorLinalg.cublasFree(current.get(i)));
        assertEquals(liveBefore, TestHooks.liveBytes());
    }

    private static Pointer allocate() {
        Pointer p = new Pointer();
        assertEquals(0, VexorLinalg.cublasAlloc(FLOATS, 4, p));
        return p;
    }
}
