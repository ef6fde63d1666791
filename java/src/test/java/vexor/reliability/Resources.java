package vexor.reliability;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.TreeMap;
import vexor.Pointer;
import vexor.vexorlinalg.VexorLinalg;
import vexor.vexorprimitives.VexorPrimitives;
import vexor.vexorspectral.VexorSpectral;

/**
 * What the campaign holds: device allocations, FFT plans, CUDPP plans and sparse matrices,
 * live and gone, so that arguments can name them and results can be judged. Everything live
 * is released at the end, so the emulated heap returns to where it started.
 */
final class Resources {
    /** Allocations that no call may free, so that calls always find live memory to aim at. */
    final List<Allocation> stable = new ArrayList<>();
    /** Allocations the campaign made through cublasAlloc, by address. */
    final Map<Long, Allocation> scratch = new LinkedHashMap<>();
    /** Every live allocation, stable and scratch, by address. */
    final TreeMap<Long, Allocation> live = new TreeMap<>();
    /** Addresses released, which may have come back since. */
    final List<Long> freed = new ArrayList<>();
    /** Live FFT plans and their kinds. */
    final Map<Integer, Integer> fftPlans = new HashMap<>();
    final List<Integer> fftDestroyed = new ArrayList<>();
    /** Live CUDPP plans (by the handle CUDPP sees) and their algorithms. */
    final Map<Long, Integer> cudppPlans = new HashMap<>();
    final Set<Long> sparseMatrices = new HashSet<>();
    final List<Long> cudppDestroyed = new ArrayList<>();
    /** Whether CUBLAS is started, as the campaign's own calls left it. */
    boolean started;

    static final class Allocation {
        final long address;
        final long bytes;

        Allocation(long address, long bytes) {
            this.address = address;
            this.bytes = bytes;
        }

        /** A new Pointer to the allocation moved by `offset` bytes. */
        Pointer at(long offset) { return Fields.pointer(address, offset); }
    }

    private static final int[] STABLE_BYTES = {4, 16, 64, 256, 1024, 4096, 65536};

    void open() {
        assertEquals(0, VexorLinalg.cublasInit());
        started = true;
        for (int bytes : STABLE_BYTES) {
            Pointer p = new Pointer();
            assertEquals(0, VexorLinalg.cublasAlloc(bytes / 4, 4, p));
            Allocation a = new Allocation(Fields.address(p), bytes);
            stable.add(a);
            live.put(a.address, a);
        }
    }

    boolean isStableStart(long address) {
        return stable.stream().anyMatch(a -> a.address == address);
    }

    void allocated(long address, long bytes) {
        Allocation a = new Allocation(address, bytes);
        scratch.put(address, a);
        live.put(address, a);
    }

    /** A successful cublasFree of the address: a scratch allocation goes. */
    void released(long address) {
        if (scratch.remove(address) != null) {
            live.remove(address);
            freed.add(address);
        }
    }

    /** The live allocation whose pads the address falls into or between, or null. */
    Allocation near(long address) {
        Map.Entry<Long, Allocation> below = live.floorEntry(address + PAD);
        if (below == null) return null;
        Allocation a = below.getValue();
        return address < a.address + a.bytes + PAD ? a : null;
    }

    /** The bytes the emulated heap keeps zeroed on both sides of each allocation. */
    static final int PAD = 64;

    /** True when nothing has written into the pads around the allocation. */
    static boolean padsIntact(Allocation a) {
        return TestHooks.zeroBytes(a.address - PAD, PAD) && TestHooks.zeroBytes(a.address + a.bytes, PAD);
    }

    /** Releases everything live and checks that each release succeeds. */
    void close() {
        if (!started) assertEquals(0, VexorLinalg.cublasInit());
        started = true;
        for (Allocation a : scratch.values()) {
            assertEquals(0, VexorLinalg.cublasFree(a.at(0)), "scratch allocation " + a.address);
        }
        scratch.clear();
        live.clear();
        for (Allocation a : stable) assertEquals(0, VexorLinalg.cublasFree(a.at(0)), "stable allocation");
        stable.clear();
        for (int plan : fftPlans.keySet()) assertEquals(0, VexorSpectral.cufftDestroy(Fields.fftHandle(plan)));
        fftPlans.clear();
        for (long plan : cudppPlans.keySet()) {
            assertEquals(0, VexorPrimitives.cudppDestroyPlan(Fields.cudppHandle(plan)));
        }
        cudppPlans.clear();
        for (long matrix : sparseMatrices) {
            assertEquals(0, VexorPrimitives.cudppDestroySparseMatrix(Fields.cudppHandle(matrix)));
        }
        sparseMatrices.clear();
        assertEquals(0, VexorLinalg.cublasGetError(), "no error left pending after the clean-up");
    }
}
