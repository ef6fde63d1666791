package vexor.examples;

import static vexor.examples.Example.check;

import vexor.Pointer;
import vexor.vexorlinalg.VexorLinalg;
import vexor.vexorspectral.VexorSpectral;
import vexor.vexorspectral.cufftHandle;
import vexor.vexorspectral.cufftType;

/** CUFFT: the spectrum of a signal on the device, and the signal back from its spectrum. */
final class SpectralExample {
    private SpectralExample() {}

    static void run() {
        int n = 4096;
        int tone = 440;
        int bins = n / 2 + 1;
        float[] signal = new float[n];
        for (int i = 0; i < n; i++) {
            double t = (double) i / n;
            signal[i] = (float) (Math.cos(2 * Math.PI * tone * t) + 0.25 * Math.sin(2 * Math.PI * 1000 * t) + 0.1);
        }

        String chosen = System.getProperty(VexorSpectral.LIBRARY_PROPERTY);
        System.out.println("FFT library: " + (chosen != null ? chosen + " (set by -D" + VexorSpectral.LIBRARY_PROPERTY + ")"
                : VexorSpectral.defaultLibrary() + " (the default on this machine)"));
        VexorLinalg.cublasInit();
        Pointer deviceSignal = new Pointer();
        Pointer deviceSpectrum = new Pointer();
        check(VexorLinalg.cublasAlloc(n, 4, deviceSignal) == 0 && VexorLinalg.cublasAlloc(2 * bins, 4, deviceSpectrum) == 0,
                "device memory for " + n + " samples and " + bins + " complex bins");
        VexorLinalg.cublasSetVector(n, 4, Pointer.to(signal), 1, deviceSignal, 1);

        cufftHandle forward = new cufftHandle();
        cufftHandle inverse = new cufftHandle();
        check(VexorSpectral.cufftPlan1d(forward, n, cufftType.CUFFT_R2C, 1) == 0
                && VexorSpectral.cufftPlan1d(inverse, n, cufftType.CUFFT_C2R, 1) == 0,
                "real-to-complex and complex-to-real plans of " + n + " points: " + forward + ", " + inverse);
        check(VexorSpectral.cufftExecR2C(forward, deviceSignal, deviceSpectrum) == 0, "forward transform");

        float[] spectrum = new float[2 * bins];
        VexorLinalg.cublasGetVector(2 * bins, 4, deviceSpectrum, 1, Pointer.to(spectrum), 1);
        int peak = 1;
        for (int k = 1; k < bins; k++) {
            if (magnitude(spectrum, k) > magnitude(spectrum, peak)) peak = k;
        }
        // A unit cosine of frequency f puts n/2 into bin f; the mean puts 0.1 n into bin 0.
        check(peak == tone && Math.abs(magnitude(spectrum, peak) - n / 2.0) < 1e-2 * n,
                String.format("frequency peak in bin %d (expected %d), magnitude %.1f (expected %.1f)",
                        peak, tone, magnitude(spectrum, peak), n / 2.0));
        check(Math.abs(spectrum[0] - 0.1 * n) < 1e-2 * n, String.format("mean in bin 0: %.1f / %d", spectrum[0], n));

        check(VexorSpectral.cufftExecC2R(inverse, deviceSpectrum, deviceSignal) == 0, "inverse transform");
        float[] back = new float[n];
        VexorLinalg.cublasGetVector(n, 4, deviceSignal, 1, Pointer.to(back), 1);
        double worst = 0;
        for (int i = 0; i < n; i++) worst = Math.max(worst, Math.abs(back[i] / n - signal[i]));
        check(worst < 1e-5, String.format("round trip, divided by n, within %.1e of the signal", worst));

        check(VexorSpectral.cufftDestroy(forward) == 0 && VexorSpectral.cufftDestroy(inverse) == 0, "plans destroyed");
        VexorLinalg.cublasFree(deviceSignal);
        VexorLinalg.cublasFree(deviceSpectrum);
        VexorLinalg.cublasShutdown();
    }

    private static double magnitude(float[] spectrum, int k) {
        return Math.hypot(spectrum[2 * k], spectrum[2 * k + 1]);
    }
}
