package vexor.bench;

import static vexor.bench.Bench.report;
import static vexor.bench.Bench.time;

import java.util.Arrays;
import java.util.function.IntSupplier;
import vexor.Pointer;
import vexor.vexorlinalg.VexorLinalg;
import vexor.vexorspectral.VexorSpectral;
import vexor.vexorspectral.cufftHandle;
import vexor.vexorspectral.cufftType;

/** FFTs of 2^20 points through Java against the same FFTW plan executed from C in the same run. */
final class SpectralBench {
    private SpectralBench() {}

    private static final int POINTS = 1 << 20;
    private static final int WARM_UP = 10;
    private static final int TRANSFORMS = 300;

    static void run() {
        VexorLinalg.cublasInit();
        System.out.println("FFT library: " + System.getProperty(VexorSpectral.LIBRARY_PROPERTY,
                VexorSpectral.defaultLibrary()));

        Pointer complexIn = device(2 * POINTS, 4);
        Pointer complexOut = device(2 * POINTS, 4);
        cufftHandle c2c = plan(cufftType.CUFFT_C2C);
        compare("cufftExecC2C, 2^20 single-precision points, speed / FFTW from C",
                () -> VexorSpectral.cufftExecC2C(c2c, complexIn, complexOut, VexorSpectral.CUFFT_FORWARD),
                SpectralReferences.complexSingle(POINTS));
        VexorSpectral.cufftDestroy(c2c);
        VexorLinalg.cublasFree(complexIn);
        VexorLinalg.cublasFree(complexOut);

        Pointer realIn = device(POINTS, 8);
        Pointer halfOut = device(2 * (POINTS / 2 + 1), 8);
        cufftHandle d2z = plan(cufftType.CUFFT_D2Z);
        compare("cufftExecD2Z, 2^20 double-precision points, speed / FFTW from C",
                () -> VexorSpectral.cufftExecD2Z(d2z, realIn, halfOut),
                SpectralReferences.realDouble(POINTS));
        VexorSpectral.cufftDestroy(d2z);
        VexorLinalg.cublasFree(realIn);
        VexorLinalg.cublasFree(halfOut);
    }

    /** Device memory of `count` elements holding the values the reference transforms. */
    private static Pointer device(int count, int elemSize) {
        Pointer pointer = new Pointer();
        check(VexorLinalg.cublasAlloc(count, elemSize, pointer), "cublasAlloc");
        double[] values = new double[count];
        for (int i = 0; i < count; i++) values[i] = Math.sin(0.001 * i);
        Pointer host;
        if (elemSize == 8) {
            host = Pointer.to(values);
        } else {
            float[] floats = new float[count];
            for (int i = 0; i < count; i++) floats[i] = (float) values[i];
            host = Pointer.to(floats);
        }
        check(VexorLinalg.cublasSetVector(count, elemSize, host, 1, pointer, 1), "cublasSetVector");
        return pointer;
    }

    private static cufftHandle plan(int type) {
        cufftHandle plan = new cufftHandle();
        check(VexorSpectral.cufftPlan1d(plan, POINTS, type, 1), "cufftPlan1d");
        return plan;
    }

    /**
     * Reports the speed ratio of transforms through Java to those from C: single transforms
     * alternate between the two, and the median of the ratios of neighbouring pairs is what
     * counts, since both of a pair meet the same state of a machine that other work shares.
     */
    private static void compare(String what, IntSupplier transform, long reference) {
        check(transform.getAsInt(), what);
        double[] ratios = new double[TRANSFORMS];
        long java = Long.MAX_VALUE;
        long direct = Long.MAX_VALUE;
        for (int i = -WARM_UP; i < TRANSFORMS; i++) {
            // Which of a pair goes first alternates too, so that neither always follows the other.
            boolean javaFirst = (i & 1) == 0;
            long fromC = javaFirst ? 0 : SpectralReferences.executeNanos(reference);
            long throughJava = time(transform::getAsInt);
            if (javaFirst) fromC = SpectralReferences.executeNanos(reference);
            if (i < 0) continue;
            ratios[i] = (double) fromC / throughJava;
            java = Math.min(java, throughJava);
            direct = Math.min(direct, fromC);
        }
        SpectralReferences.destroy(reference);
        Arrays.sort(ratios);
        report(what, ratios[TRANSFORMS / 2], ">= 0.95");
        System.out.printf("    best transform: %.3f ms through Java, %.3f ms from C%n", java / 1e6, direct / 1e6);
    }

    private static void check(int status, String call) {
        if (status != 0) throw new IllegalStateException(call + " returned " + status);
    }
}
