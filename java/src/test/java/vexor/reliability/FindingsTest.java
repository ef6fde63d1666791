package vexor.reliability;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.extension.ExtendWith;
import vexor.Pointer;
import vexor.vexorlinalg.VexorLinalg;
import vexor.vexorprimitives.CUDPPConfiguration;
import vexor.vexorprimitives.CUDPPHandle;
import vexor.vexorprimitives.CUDPPResult;
import vexor.vexorprimitives.VexorPrimitives;
import vexor.vexorspectral.VexorSpectral;
import vexor.vexorspectral.cufftHandle;
import vexor.vexorspectral.cufftType;

/** What the campaign found, one test for each mend, so that it stays mended. */
@ExtendWith(ReliabilityRun.class)
class FindingsTest {
    // The emulated heap zero-filled every allocation as it made it, faulting in all of its
    // pages: a request the kernel grants only on paper (overcommit) took seconds and ended in
    // the OOM killer instead of ALLOC_FAILED once it passed the free memory. Its memory now
    // comes zeroed from the C heap and costs only address space until it is used.
    @Test
    void aLargeAllocationCostsNoMemoryUntilItIsUsed() throws IOException {
        assertEquals(0, VexorLinalg.cublasInit());
        int floats = 1 << 27;  // 512 MiB
        long before = resident();
        Pointer p = new Pointer();
        assertEquals(0, VexorLinalg.cublasAlloc(floats, 4, p));
        long grown = resident() - before;
        float[] first = new float[4], last = new float[4];
        assertEquals(0, VexorLinalg.cublasGetVector(4, 4, p, 1, Pointer.to(first), 1));
        assertEquals(0, VexorLinalg.cublasGetVector(4, 4, p.withByteOffset(4L * (floats - 4)), 1, Pointer.to(last), 1));
        assertEquals(0, VexorLinalg.cublasFree(p));
        assertTrue(grown < 64L << 20, "a 512 MiB allocation made the process grow by " + (grown >> 20) + " MiB");
        assertArrayEquals(new float[4], first, "device memory starts zeroed");
        assertArrayEquals(new float[4], last, "device memory starts zeroed to its end");
    }

    // OpenBLAS applies a modified rotation on equal positive strides with an int index that
    // passes n * inc: one element on a stride near INT_MAX wrapped it, and the walk ran off
    // through memory (a crash on both widths). One element now goes as a stride of 1.
    @Test
    void aModifiedRotationOfOneElementTakesAnyStride() {
        assertEquals(0, VexorLinalg.cublasInit());
        Pointer x = Workload.upload(new float[] {1}), y = Workload.upload(new float[] {1});
        Pointer dx = Workload.upload(new double[] {1}), dy = Workload.upload(new double[] {1});
        VexorLinalg.cublasSrotm(1, x, Integer.MAX_VALUE, y, Integer.MAX_VALUE, new float[] {-1, 2, 0, 0, 3});
        VexorLinalg.cublasDrotm(1, dx, Integer.MAX_VALUE, dy, Integer.MAX_VALUE, new double[] {-1, 2, 0, 0, 3});
        assertEquals(0, VexorLinalg.cublasGetError());
        float[] xy = new float[2];
        assertEquals(0, VexorLinalg.cublasGetVector(1, 4, x, 1, Pointer.to(xy), 1));
        assertEquals(0, VexorLinalg.cublasGetVector(1, 4, y, 1, Pointer.to(xy).withByteOffset(4), 1));
        assertArrayEquals(new float[] {2, 3}, xy, "x' = h11 x, y' = h22 y");
        double[] dxy = new double[2];
        assertEquals(0, VexorLinalg.cublasGetVector(1, 8, dx, 1, Pointer.to(dxy), 1));
        assertEquals(0, VexorLinalg.cublasGetVector(1, 8, dy, 1, Pointer.to(dxy).withByteOffset(8), 1));
        assertArrayEquals(new double[] {2, 3}, dxy);
        Workload.free(x, y, dx, dy);
    }

    // Device memory passed where host memory belongs works in emulation, but the stand-ins
    // used it as given, so a size past the allocation's end wrote over the emulated heap (and
    // a sparse matrix read past it until the JVM crashed). A host range that starts inside an
    // allocation must now lie in it, as a device range must.
    @Test
    void deviceMemoryUsedAsHostMemoryIsCheckedLikeDeviceMemory() {
        assertEquals(0, VexorLinalg.cublasInit());
        Pointer device = Workload.upload(new float[] {1, 2, 3, 4});
        Pointer host = Workload.upload(new float[4]);
        Resources.Allocation allocation = new Resources.Allocation(Fields.address(host), 16);
        int refused = VexorLinalg.CUBLAS_STATUS_MAPPING_ERROR;
        assertEquals(refused, VexorLinalg.cublasGetVector(4, 4, device, 1, host.withByteOffset(4), 1));
        assertEquals(refused, VexorLinalg.cublasGetMatrix(2, 2, 4, device, 2, host, 3));
        assertEquals(refused, VexorLinalg.cublasSetVector(4, 4, host.withByteOffset(8), 1, device, 1));
        assertEquals(0, VexorLinalg.cublasGetVector(4, 4, device, 1, host, 1), "a range inside goes as before");
        VexorLinalg.cublasSrotg(host.withByteOffset(16), host, host, host);
        assertEquals(VexorLinalg.CUBLAS_STATUS_EXECUTION_FAILED, VexorLinalg.cublasGetError());
        VexorLinalg.cublasCrotg(host.withByteOffset(12), new vexor.vexorlinalg.cuComplex(1, 0), host, host);
        assertEquals(VexorLinalg.CUBLAS_STATUS_EXECUTION_FAILED, VexorLinalg.cublasGetError());
        assertTrue(Resources.padsIntact(allocation), "nothing was written next to the allocation");
        float[] values = new float[4];
        assertEquals(0, VexorLinalg.cublasGetVector(4, 4, host, 1, Pointer.to(values), 1));
        assertArrayEquals(new float[] {1, 2, 3, 4}, values);

        CUDPPHandle matrix = new CUDPPHandle();
        CUDPPConfiguration floats = Arguments.SERVED[Arguments.SERVED.length - 2];
        assertEquals(CUDPPResult.CUDPP_ERROR_UNKNOWN, VexorPrimitives.cudppSparseMatrix(matrix, floats, 1 << 20, 4,
                host, Pointer.to(new int[] {0, 1, 2, 3}), Pointer.to(new int[1 << 20])));
        assertEquals(CUDPPHandle.INVALID_HANDLE, matrix.getNativeID());
        Workload.free(device, host);
    }

    // On 32-bit x86 FFTW probes for SSE2 under a SIGILL handler of its own and puts the JVM's
    // back with signal(), without SA_SIGINFO, until the stand-in restores the whole action. The
    // probe ran inside the first planning, so that state lasted over a millisecond, and one JVM
    // under -Xcheck:jni in five saw it and warned "SIGILL handler modified!", failing its run.
    // The stand-in now runs the probes on their own first. Each JVM here makes one plan.
    @Test
    void theFirstFftPlanLeavesTheJvmsSignalHandlersAlone() throws Exception {
        String java = ProcessHandle.current().info().command().orElseThrow();
        String classPath = location(FirstPlan.class) + File.pathSeparator + location(VexorSpectral.class);
        List<Process> jvms = new ArrayList<>();
        for (int i = 0; i < 16; i++) {
            ProcessBuilder builder = new ProcessBuilder(java, "-Xcheck:jni", "-Xmx32m", "-cp", classPath,
                    "-Djava.library.path=" + System.getProperty("java.library.path"), FirstPlan.class.getName());
            builder.environment().remove("JAVA_TOOL_OPTIONS");
            jvms.add(builder.redirectErrorStream(true).start());
        }
        int warned = 0;
        for (Process jvm : jvms) {
            String output = new String(jvm.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
            assertEquals(0, jvm.waitFor(), output);
            assertTrue(output.contains("plan 0"), output);
            if (output.contains("handler modified")) warned++;
        }
        assertEquals(0, warned, "JVMs that saw a SIGILL handler other than their own");
    }

    /** A JVM's first FFT plan. */
    static final class FirstPlan {
        public static void main(String[] args) {
            cufftHandle plan = new cufftHandle();
            System.out.println("plan " + VexorSpectral.cufftPlan1d(plan, 8, cufftType.CUFFT_C2C, 1));
            VexorSpectral.cufftDestroy(plan);
        }
    }

    private static String location(Class<?> type) throws Exception {
        return Path.of(type.getProtectionDomain().getCodeSource().getLocation().toURI()).toString();
    }

    static long resident() throws IOException {
        String[] statm = Files.readString(Path.of("/proc/self/statm")).trim().split("\\s+");
        return Long.parseLong(statm[1]) * TestHooks.pageSize();
    }
}
