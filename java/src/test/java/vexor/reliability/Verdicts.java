package vexor.reliability;

import java.nio.Buffer;
import java.util.Arrays;
import java.util.Map;
import java.util.Objects;
import java.util.Set;
import java.util.regex.Pattern;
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
 * What a call of the campaign should have done, judged when it returns. A null object raises
 * a NullPointerException with the binding's exact message; an IllegalArgumentException may
 * come only from a buffer method or a table element that holds a buffer or a table; otherwise the call returns a status of its documented set
 * (for BLAS routines, the status that the error query collects right after), predicted
 * exactly where the campaign's bookkeeping allows, and what a call must leave alone (its
 * Pointers, handles and the Java arrays of a refused transfer) is compared with a copy taken
 * before. The verdicts keep the bookkeeping of what calls created and released.
 */
final class Verdicts {
    private static final Set<String> BUFFER_MESSAGES =
            Set.of("Exception in Buffer#isDirect", "Exception in Buffer#hasArray", "Exception in Buffer#array",
                    "Exception in Buffer#isReadOnly");
    private static final Pattern TABLE_ELEMENT_MESSAGE =
            Pattern.compile("Element \\d+ of the pointer table holds a buffer or a table, not an address");
    private static final int LBE = VexorLinalg.LINALG_BINDING_ERROR;
    private static final int PBE = VexorPrimitives.PRIMITIVES_BINDING_ERROR;
    private static final long SIZE_MAX = Fields.WIDE ? Long.MAX_VALUE : 0xFFFFFFFFL;
    private static final Map<String, Integer> EXEC_KINDS = Map.of(
            "cufftExecC2C", cufftType.CUFFT_C2C, "cufftExecR2C", cufftType.CUFFT_R2C,
            "cufftExecC2R", cufftType.CUFFT_C2R, "cufftExecZ2Z", cufftType.CUFFT_Z2Z,
            "cufftExecD2Z", cufftType.CUFFT_D2Z, "cufftExecZ2D", cufftType.CUFFT_Z2D);
    private static final Map<String, Integer> PLAN_ALGORITHMS = Map.of(
            "cudppScan", CUDPPAlgorithm.CUDPP_SCAN, "cudppMultiScan", CUDPPAlgorithm.CUDPP_SCAN,
            "cudppSegmentedScan", CUDPPAlgorithm.CUDPP_SEGMENTED_SCAN, "cudppCompact", CUDPPAlgorithm.CUDPP_COMPACT,
            "cudppSort", CUDPPAlgorithm.CUDPP_SORT_RADIX, "cudppRand", CUDPPAlgorithm.CUDPP_RAND_MD5,
            "cudppRandSeed", CUDPPAlgorithm.CUDPP_RAND_MD5);

    private static final int ILLEGAL = CUDPPResult.CUDPP_ERROR_ILLEGAL_CONFIGURATION;
    private final Resources resources;

    Verdicts(Resources resources) { this.resources = resources; }

    /** Null when the call did what it should, else what went wrong. */
    String judge(EntryPoint entry, Object[] args, Object[] before, Object result, Throwable thrown,
            int pending) {
        EntryPoint.Param nul = entry.firstCheckedNull(args);
        if (nul != null) {
            String message = "Parameter '" + nul.name + "' is null for " + entry.function();
            if (!(thrown instanceof NullPointerException) || !message.equals(thrown.getMessage())) {
                return "expected a NullPointerException \"" + message + "\", got " + outcome(result, thrown);
            }
            if (pending != 0) return "a null parameter changed the pending status to " + pending;
            return unchanged(args, before, May.CHANGE_NOTHING);
        }
        if (thrown instanceof IllegalArgumentException && BUFFER_MESSAGES.contains(thrown.getMessage())) {
            return unchanged(args, before, May.CHANGE_NOTHING);
        }
        if (thrown instanceof IllegalArgumentException && TABLE_ELEMENT_MESSAGE.matcher(thrown.getMessage()).matches()) {
            // A refused sparse matrix still gets the no-plan handle, as a refusal by status does.
            boolean creates = entry.name().equals("cudppSparseMatrix");
            return unchanged(args, before, creates ? May.WRITE_HANDLE : May.CHANGE_NOTHING);
        }
        if (thrown != null) return "unexpected " + outcome(result, thrown);
        if (entry.in(VexorLinalg.class)) return linalg(entry, args, before, result, pending);
        if (entry.in(VexorSpectral.class)) return spectral(entry, args, before, result);
        if (entry.in(VexorPrimitives.class)) return primitives(entry, args, before, result);
        return null;
    }

    // ---- BLAS -----------------------------------------------------------------------------------

    private String linalg(EntryPoint entry, Object[] args, Object[] before, Object result, int pending) {
        String name = entry.name();
        boolean started = resources.started;
        int status = result instanceof Integer ? (Integer) result : 0;
        switch (name) {
            case "cublasInit":
                resources.started = true;
                return expect(status, pending, Set.of(0));
            case "cublasShutdown":
                resources.started = false;
                return expect(status, pending, Set.of(started ? 0 : VexorLinalg.CUBLAS_STATUS_NOT_INITIALIZED));
            case "cublasGetError":
                return expect(status, pending, Set.of(0));
            case "cublasAlloc":
                return alloc(args, before, status, pending);
            case "cublasFree":
                return free(args, before, status, pending);
            case "setLogLevel":
            case "printMatrix":
            case "printVector":
                if (pending != 0) return "left status " + pending + " pending";
                return unchanged(args, before, May.CHANGE_NOTHING);
            default:
                break;
        }
        if (name.matches("cublas(Get|Set)(Vector|Matrix)")) {
            Set<Integer> allowed = started ? Set.of(0, 7, 11, LBE) : Set.of(1, LBE);
            if (!allowed.contains(status)) return "status " + status + ", expected one of " + allowed;
            if (pending != 0) return "a transfer left status " + pending + " pending";
            boolean filled = name.startsWith("cublasGet") && status == 0;
            return unchanged(args, before, filled ? May.WRITE_HOST : May.CHANGE_NOTHING);
        }
        // A routine: its failure is what the error query collects.
        Set<Integer> allowed = started ? Set.of(0, 7, 13) : Set.of(1);
        if (!allowed.contains(pending) && !(pending == LBE && entry.hasHostMemory())) {
            return "the error query gave " + pending + ", expected one of " + allowed
                    + (entry.hasHostMemory() ? " or the binding's error" : "");
        }
        if (result instanceof Integer) {
            int n = (Integer) args[indexOf(entry, "n")];
            if (status < 0 || status > Math.max(n, 0)) return "index " + status + " outside 0.." + Math.max(n, 0);
        }
        // The rotation constructions leave their results in their host scalars.
        boolean constructs = name.matches("cublas[SDC]rotg") && pending == 0;
        return unchanged(args, before, constructs ? May.WRITE_HOST : May.CHANGE_NOTHING);
    }

    private String alloc(Object[] args, Object[] before, int status, int pending) {
        int n = (Integer) args[0];
        int elemSize = (Integer) args[1];
        Pointer devicePtr = (Pointer) args[2];
        long bytes = (long) n * elemSize;
        Set<Integer> allowed = !resources.started ? Set.of(1)
                : n <= 0 || elemSize <= 0 ? Set.of(7)
                : bytes > SIZE_MAX || bytes < 0 ? Set.of(3)
                : Set.of(0, 3);
        if (!allowed.contains(status)) return "status " + status + ", expected one of " + allowed;
        if (pending != status) return "the error query gave " + pending + " after an allocation that gave " + status;
        if (status != 0) return unchanged(args, before, May.CHANGE_NOTHING);
        if (devicePtr.getNativePointer() == 0 || devicePtr.getByteOffset() != 0) return "allocated into " + devicePtr;
        long address = Fields.address(devicePtr);
        if (resources.scratch.containsKey(address) || resources.isStableStart(address)) {
            return "allocated an address that is already live: " + devicePtr;
        }
        resources.allocated(address, bytes);
        return null;
    }

    private String free(Object[] args, Object[] before, int status, int pending) {
        long address = Fields.address((Pointer) args[0]);
        boolean live = resources.scratch.containsKey(address);
        int expected = !resources.started ? 1 : address == 0 || live ? 0 : VexorLinalg.CUBLAS_STATUS_INVALID_VALUE;
        if (status != expected) return "status " + status + ", expected " + expected + (live ? " (live)" : "");
        if (pending != status) return "the error query gave " + pending + " after a release that gave " + status;
        if (status == 0 && live) resources.released(address);
        return unchanged(args, before, May.CHANGE_NOTHING);
    }

    // ---- FFT ------------------------------------------------------------------------------------

    private String spectral(EntryPoint entry, Object[] args, Object[] before, Object result) {
        String name = entry.name();
        if (name.equals("setLogLevel")) return null;
        if (!(result instanceof Integer)) return result == null ? "returned null" : null;
        int status = (Integer) result;
        cufftHandle handle = (cufftHandle) args[0];
        int id = (Integer) before[0];
        boolean live = resources.fftPlans.containsKey(id);
        if (name.startsWith("cufftPlan")) {
            boolean sizeBelowOne = false;
            int type = 0;
            for (int i = 1; i < args.length; i++) {
                String p = entry.params.get(i).name;
                if (p.equals("type")) type = (Integer) args[i];
                else if ((Integer) args[i] < 1) sizeBelowOne = true;
            }
            Set<Integer> allowed = sizeBelowOne ? Set.of(cufftResult.CUFFT_INVALID_SIZE) : Set.of(0, 2, 4, 5, 7, 8);
            if (!allowed.contains(status)) return "status " + status + ", expected one of " + allowed;
            if (status != 0) return unchanged(args, before, May.CHANGE_NOTHING);
            if (resources.fftPlans.containsKey(handle.getPlan())) return "a new plan got a live id " + handle.getPlan();
            resources.fftPlans.put(handle.getPlan(), known(type) ? type : cufftType.CUFFT_C2C);
            return null;
        }
        if (name.equals("cufftDestroy")) {
            int expected = live ? 0 : cufftResult.CUFFT_INVALID_PLAN;
            if (status != expected) return "status " + status + ", expected " + expected;
            if (live) {
                resources.fftPlans.remove(id);
                resources.fftDestroyed.add(id);
            }
            return unchanged(args, before, May.CHANGE_NOTHING);
        }
        Integer kind = EXEC_KINDS.get(name);
        Set<Integer> allowed;
        if (kind == null) {
            allowed = Set.of(0, 1, 2, 3, 4, 5, 6, 7, 8);
        } else if (!live) {
            allowed = Set.of(cufftResult.CUFFT_INVALID_PLAN);
        } else if (!kind.equals(resources.fftPlans.get(id))) {
            allowed = Set.of(cufftResult.CUFFT_INVALID_TYPE);
        } else if (args.length == 4 && Math.abs((Integer) args[3]) != 1) {
            allowed = Set.of(cufftResult.CUFFT_INVALID_VALUE);
        } else if (address(args[1]) == 0 || address(args[2]) == 0) {
            allowed = Set.of(cufftResult.CUFFT_INVALID_VALUE);
        } else {
            allowed = Set.of(0, cufftResult.CUFFT_INVALID_VALUE, cufftResult.CUFFT_EXEC_FAILED);
        }
        if (!allowed.contains(status)) return "status " + status + ", expected one of " + allowed;
        return unchanged(args, before, May.CHANGE_NOTHING);
    }

    private static boolean known(int type) { return EXEC_KINDS.containsValue(type); }

    private static long address(Object pointer) { return pointer == null ? 0 : Fields.address((Pointer) pointer); }

    // ---- CUDPP ----------------------------------------------------------------------------------

    private String primitives(EntryPoint entry, Object[] args, Object[] before, Object result) {
        String name = entry.name();
        if (name.equals("setLogLevel")) return null;
        int status = (Integer) result;
        CUDPPHandle handle = (CUDPPHandle) args[0];
        long key = Fields.cudppKey((Long) before[0]);
        if (name.equals("cudppPlan") || name.equals("cudppSparseMatrix")) {
            boolean plan = name.equals("cudppPlan");
            int algorithm = ((CUDPPConfiguration) args[1]).algorithm;
            boolean served = plan ? Set.of(0, 1, 2, 4, 6).contains(algorithm)
                                  : algorithm == CUDPPAlgorithm.CUDPP_SPMVMULT;
            // A sparse matrix's host arrays may be refused first, by the binding.
            Set<Integer> allowed = served ? Set.of(0, ILLEGAL, CUDPPResult.CUDPP_ERROR_UNKNOWN, PBE)
                    : plan ? Set.of(ILLEGAL) : Set.of(ILLEGAL, PBE);
            if (!allowed.contains(status)) return "status " + status + ", expected one of " + allowed;
            long created = Fields.cudppKey(handle.getNativeID());
            if (status != 0) {
                if (handle.getNativeID() != CUDPPHandle.INVALID_HANDLE) {
                    return "a refused creation left nativeID " + handle.getNativeID();
                }
                return unchanged(args, before, May.WRITE_HANDLE);
            }
            if (resources.cudppPlans.containsKey(created) || resources.sparseMatrices.contains(created)) {
                return "a new plan got a live handle " + created;
            }
            if (plan) resources.cudppPlans.put(created, algorithm);
            else resources.sparseMatrices.add(created);
            return unchanged(args, before, May.WRITE_HANDLE);
        }
        boolean livePlan = resources.cudppPlans.containsKey(key);
        boolean liveMatrix = resources.sparseMatrices.contains(key);
        Set<Integer> allowed;
        switch (name) {
            case "cudppDestroyPlan":
                allowed = Set.of(livePlan ? 0 : CUDPPResult.CUDPP_ERROR_INVALID_HANDLE);
                if (livePlan && status == 0) forget(resources.cudppPlans.remove(key) != null, key);
                break;
            case "cudppDestroySparseMatrix":
                allowed = Set.of(liveMatrix ? 0 : CUDPPResult.CUDPP_ERROR_INVALID_HANDLE);
                if (liveMatrix && status == 0) forget(resources.sparseMatrices.remove(key), key);
                break;
            case "cudppSparseMatrixVectorMultiply":
                allowed = liveMatrix ? Set.of(0, CUDPPResult.CUDPP_ERROR_UNKNOWN)
                                     : Set.of(CUDPPResult.CUDPP_ERROR_INVALID_HANDLE);
                break;
            default:
                Integer needed = PLAN_ALGORITHMS.get(name);
                if (needed == null) allowed = Set.of(0, 1, 2, 9999);
                else if (!livePlan) allowed = Set.of(CUDPPResult.CUDPP_ERROR_INVALID_HANDLE);
                else if (!needed.equals(resources.cudppPlans.get(key))) allowed = Set.of(ILLEGAL);
                else if (name.equals("cudppRandSeed")) allowed = Set.of(0);
                else allowed = Set.of(0, CUDPPResult.CUDPP_ERROR_UNKNOWN);
                break;
        }
        if (!allowed.contains(status)) return "status " + status + ", expected one of " + allowed;
        return unchanged(args, before, May.CHANGE_NOTHING);
    }

    private void forget(boolean removed, long key) {
        if (removed) resources.cudppDestroyed.add(key);
    }

    // ---- what a call must leave alone --------------------------------------------------------------

    // Per argument: the fields of a Pointer or handle, or a copy of the Java array behind a host
    // Pointer.
    static Object[] snapshots(EntryPoint entry, Object[] args) {
        Object[] before = new Object[args.length];
        for (int i = 0; i < args.length; i++) {
            Object a = args[i];
            if (a instanceof Pointer) {
                Pointer p = (Pointer) a;
                Object array = entry.params.get(i).memory == EntryPoint.Memory.HOST ? arrayOf(p) : null;
                before[i] = new Object[] {p.getNativePointer(), p.getByteOffset(), copy(array)};
            } else if (a instanceof cufftHandle) {
                before[i] = ((cufftHandle) a).getPlan();
            } else if (a instanceof CUDPPHandle) {
                before[i] = ((CUDPPHandle) a).getNativeID();
            }
        }
        return before;
    }

    private static Object arrayOf(Pointer p) {
        Buffer b = p.getBuffer();
        return b != null && !b.isDirect() && b.hasArray() ? b.array() : null;
    }

    private static Object copy(Object array) {
        if (array == null) return null;
        int n = java.lang.reflect.Array.getLength(array);
        Object copy = java.lang.reflect.Array.newInstance(array.getClass().getComponentType(), n);
        System.arraycopy(array, 0, copy, 0, n);
        return copy;
    }

    /**
     * What a call may change besides device memory: the handle that a creation writes, or the
     * host arrays that a Get or a rotation construction fills when it succeeds.
     */
    private enum May { CHANGE_NOTHING, WRITE_HANDLE, WRITE_HOST }

    /** Null when every Pointer, handle and host array is as before, but for what the call may write. */
    private static String unchanged(Object[] args, Object[] before, May written) {
        for (int i = 0; i < args.length; i++) {
            Object a = args[i];
            if (a instanceof Pointer) {
                Pointer p = (Pointer) a;
                Object[] was = (Object[]) before[i];
                if (p.getNativePointer() != (Long) was[0] || p.getByteOffset() != (Long) was[1]) {
                    return "Pointer argument " + i + " changed from " + Arrays.toString(was) + " to " + p;
                }
                Object array = arrayOf(p);
                if (was[2] != null && written != May.WRITE_HOST && !Objects.deepEquals(was[2], array)) {
                    return "the host array of argument " + i + " changed";
                }
            } else if (written != May.WRITE_HANDLE) {
                Object now = a instanceof cufftHandle ? (Object) ((cufftHandle) a).getPlan()
                        : a instanceof CUDPPHandle ? (Object) ((CUDPPHandle) a).getNativeID() : null;
                if (now != null && !now.equals(before[i])) return "the handle changed from " + before[i] + " to " + now;
            }
        }
        return null;
    }

    private static String expect(int status, int pending, Set<Integer> allowed) {
        if (!allowed.contains(status)) return "status " + status + ", expected one of " + allowed;
        return pending == 0 ? null : "left status " + pending + " pending";
    }

    private static int indexOf(EntryPoint entry, String name) {
        for (int i = 0; i < entry.params.size(); i++) if (entry.params.get(i).name.equals(name)) return i;
        throw new IllegalStateException(entry.key() + " has no parameter " + name);
    }

    private static String outcome(Object result, Throwable thrown) {
        return thrown != null ? thrown.getClass().getName() + ": " + thrown.getMessage() : "a return of " + result;
    }
}
