package vexor.reliability;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.lang.reflect.InvocationTargetException;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collection;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Random;
import java.util.Set;
import java.util.TreeMap;
import java.util.concurrent.atomic.AtomicLong;
import java.util.concurrent.atomic.AtomicReference;
import java.util.stream.Collectors;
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
 * The bad-input campaign: seeded random calls of every public entry point of the three
 * bindings (arguments from {@link Arguments}), each judged as it returns ({@link Verdicts}),
 * and the pads that the emulated heap keeps around every allocation looked at for writes
 * that no range check stopped.
 */
final class Campaign {
    /** Allocations larger than this are released at once, so that no call's work is large. */
    private static final long LARGEST_KEPT = 1 << 20;
    private static final int MAX_REPORTED = 25;

    final List<EntryPoint> entries = EntryPoint.all();
    final Resources resources = new Resources();
    private final Random random;
    private final Arguments arguments;
    private final Verdicts verdicts = new Verdicts(resources);
    private final List<String> failures = new ArrayList<>();
    private long failureCount;
    /** Calls the campaign chose, and all native calls made (error queries included). */
    long calls;
    long nativeCalls;
    /** Calls that raised for a null, that succeeded, and that were refused with a status. */
    long raised;
    long succeeded;
    long refused;
    /** Per entry point: calls and nanoseconds spent in them. */
    private final Map<String, long[]> timings = new TreeMap<>();
    private final AtomicLong progress = new AtomicLong();
    private final AtomicReference<String> current = new AtomicReference<>("");

    Campaign(long seed) {
        random = new Random(seed);
        arguments = new Arguments(random, resources);
    }

    /** Starts CUBLAS and makes the allocations, plans and sparse matrices that calls will name. */
    void open() {
        resources.open();
        replenish();
    }

    private static final int[][] FFT_PLANS = {
        {1, 8, cufftType.CUFFT_C2C}, {1, 16, cufftType.CUFFT_Z2Z}, {1, 8, cufftType.CUFFT_R2C},
        {1, 8, cufftType.CUFFT_C2R}, {2, 4, cufftType.CUFFT_D2Z}, {3, 2, cufftType.CUFFT_Z2D},
    };

    // Calls destroy what they name, so the campaign makes anew a plan of each FFT kind and of
    // each CUDPP algorithm whenever none is left, and keeps two sparse matrices, for calls to
    // find their way past the handle checks.
    private void replenish() {
        for (int[] planShape : FFT_PLANS) {
            if (resources.fftPlans.containsValue(planShape[2])) continue;
            cufftHandle handle = new cufftHandle();
            int n = planShape[1];
            int result = planShape[0] == 1 ? VexorSpectral.cufftPlan1d(handle, n, planShape[2], 2)
                    : planShape[0] == 2 ? VexorSpectral.cufftPlan2d(handle, n, n, planShape[2])
                            : VexorSpectral.cufftPlan3d(handle, n, n, n, planShape[2]);
            nativeCalls++;
            assertEquals(0, result);
            resources.fftPlans.put(handle.getPlan(), planShape[2]);
        }
        // A 4 x 4 matrix in compressed rows.
        int[] rowStarts = {0, 1, 3, 3};
        int[] columns = {2, 0, 3, 1};
        for (CUDPPConfiguration config : Arguments.SERVED) {
            boolean matrix = config.algorithm == CUDPPAlgorithm.CUDPP_SPMVMULT;
            if (!matrix && resources.cudppPlans.containsValue(config.algorithm)) continue;
            if (matrix && resources.sparseMatrices.size() >= 2) continue;
            CUDPPHandle handle = new CUDPPHandle();
            Pointer values = Pointer.to(new float[] {1, 2, 3, 4});
            int result = matrix ? VexorPrimitives.cudppSparseMatrix(handle, config, 4, 4, values, Pointer.to(rowStarts),
                    Pointer.to(columns)) : VexorPrimitives.cudppPlan(handle, config, 64, 4, 16);
            nativeCalls++;
            assertEquals(0, result);
            long key = Fields.cudppKey(handle.getNativeID());
            if (matrix) resources.sparseMatrices.add(key);
            else resources.cudppPlans.put(key, config.algorithm);
        }
    }

    /** The log levels that setLogLevel calls receive during the coming calls. */
    void levels(int... levels) { arguments.levels(levels); }

    /**
     * Makes `count` calls, each of an entry point drawn at random, after a sweep that gives each
     * object parameter of each entry point a null while the others are present.
     */
    void run(long count) {
        Thread watchdog = watchdog();
        try {
            for (EntryPoint entry : entries) {
                for (int i = 0; i < entry.params.size(); i++) {
                    if (!entry.params.get(i).type.isPrimitive()) call(entry, arguments.allBut(entry, i));
                }
            }
            for (long i = 0; i < count; i++) {
                if (i % 256 == 255) replenish();
                EntryPoint entry = entries.get(random.nextInt(entries.size()));
                call(entry, arguments.forCall(entry));
            }
        } finally {
            watchdog.interrupt();
        }
    }

    /** Releases everything the campaign holds. */
    void close() { resources.close(); }

    /** The entry points that took the most time, slowest first. */
    String slowest(int count) {
        return timings.entrySet().stream().sorted((a, b) -> Long.compare(b.getValue()[1], a.getValue()[1])).limit(count)
                .map(e -> String.format("%s %d calls %.1f ms", e.getKey(), e.getValue()[0], e.getValue()[1] / 1e6))
                .collect(Collectors.joining(", "));
    }

    void assertNoFailures() {
        if (failureCount == 0) return;
        throw new AssertionError(failureCount + " of " + calls + " calls went wrong; the first ones:\n"
                + String.join("\n", failures));
    }

    // ---- one call -----------------------------------------------------------------------------

    private void call(EntryPoint entry, Object[] args) {
        Object[] before = Verdicts.snapshots(entry, args);
        current.set(entry.key());
        Object result = null;
        Throwable thrown = null;
        long start = System.nanoTime();
        try {
            result = entry.method.invoke(null, args);
        } catch (InvocationTargetException e) {
            thrown = e.getCause();
        } catch (IllegalAccessException e) {
            throw new IllegalStateException(e);
        }
        long[] timing = timings.computeIfAbsent(entry.key(), k -> new long[2]);
        timing[0]++;
        timing[1] += System.nanoTime() - start;
        progress.incrementAndGet();
        calls++;
        nativeCalls++;
        int pending = 0;
        if (entry.in(VexorLinalg.class)) {
            pending = VexorLinalg.cublasGetError();
            nativeCalls++;
        }
        if (thrown != null) raised++;
        else if ((result instanceof Integer ? (Integer) result : 0) == 0 && pending == 0) succeeded++;
        else refused++;
        String problem = verdicts.judge(entry, args, before, result, thrown, pending);
        if (problem == null) problem = strayWrites(entry, args);
        if (problem != null) failed(entry, args, problem);
        releaseLarge();
        if (calls % 1024 == 0) {
            String stray = strayWrites(resources.live.values());
            if (stray != null) failed(entry, args, stray + " (found in a sweep after this call)");
        }
    }

    private void releaseLarge() {
        for (Resources.Allocation a : new ArrayList<>(resources.scratch.values())) {
            if (a.bytes <= LARGEST_KEPT) continue;
            assertEquals(0, VexorLinalg.cublasFree(a.at(0)), "releasing an allocation of " + a.bytes + " bytes");
            nativeCalls++;
            resources.released(a.address);
        }
    }

    // ---- memory outside the ranges ---------------------------------------------------------------

    /** Allocations whose pads were found written, reported once each. */
    private final Set<Long> strayReported = new HashSet<>();

    // The pads of the allocations that the call's device Pointers designate or come near.
    private String strayWrites(EntryPoint entry, Object[] args) {
        List<Resources.Allocation> near = new ArrayList<>();
        for (int i = 0; i < args.length; i++) {
            if (!(args[i] instanceof Pointer)) continue;
            Resources.Allocation a = resources.near(Fields.address((Pointer) args[i]));
            if (a != null) near.add(a);
        }
        return strayWrites(near);
    }

    private String strayWrites(Collection<Resources.Allocation> allocations) {
        for (Resources.Allocation a : allocations) {
            if (!strayReported.contains(a.address) && !Resources.padsIntact(a)) {
                strayReported.add(a.address);
                return "something was written next to the allocation of " + a.bytes + " bytes at 0x"
                        + Long.toHexString(a.address);
            }
        }
        return null;
    }

    /** Checks every live allocation's pads before the campaign releases them. */
    void assertNoStrayWrites() {
        String stray = strayWrites(resources.live.values());
        if (stray != null) {
            failureCount++;
            failures.add("  at the end: " + stray);
        }
    }

    // ---- reporting ------------------------------------------------------------------------------

    private void failed(EntryPoint entry, Object[] args, String problem) {
        failureCount++;
        if (failures.size() >= MAX_REPORTED) return;
        String call = entry.key() + "(" + Arrays.stream(args).map(Campaign::describe).collect(Collectors.joining(", "))
                + ")";
        failures.add("  call " + calls + ": " + call + ": " + problem);
    }

    private static String describe(Object arg) {
        if (arg == null) return "null";
        if (arg instanceof Pointer) return describe((Pointer) arg);
        if (arg instanceof float[]) return shortly(Arrays.toString((float[]) arg));
        if (arg instanceof double[]) return shortly(Arrays.toString((double[]) arg));
        if (arg instanceof Character) return "'\\u" + String.format("%04x", (int) (Character) arg) + "'";
        return arg.toString();
    }

    private static String shortly(String text) {
        return text.length() <= 80 ? text : text.substring(0, 77) + "...";
    }

    // A Pointer by what it holds, without the contents of its buffer.
    private static String describe(Pointer p) {
        String held = p.getPointers() != null
                ? Arrays.stream(p.getPointers()).map(Campaign::describe)
                        .collect(Collectors.joining(", ", "table [", "]"))
                : p.getBuffer() != null ? p.getBuffer().getClass().getSimpleName() + " of " + p.getBuffer().capacity()
                : "0x" + Long.toHexString(p.getNativePointer());
        return "Pointer(" + held + " + " + p.getByteOffset() + ")";
    }

    // A call that does not come back within a minute ends the run with its name, rather than
    // leaving the test to its time limit.
    private Thread watchdog() {
        Thread thread = new Thread(() -> {
            long seen = -1;
            try {
                while (true) {
                    Thread.sleep(60_000);
                    long now = progress.get();
                    if (now == seen) {
                        System.err.println("The campaign is stuck in " + current.get() + " (call " + calls + ")");
                        Runtime.getRuntime().halt(3);
                    }
                    seen = now;
                }
            } catch (InterruptedException e) {
                // The campaign ended.
            }
        }, "campaign watchdog");
        thread.setDaemon(true);
        thread.start();
        return thread;
    }
}
