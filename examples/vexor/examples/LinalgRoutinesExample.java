package vexor.examples;

import static vexor.examples.Example.check;

import java.util.Arrays;
import vexor.Pointer;
import vexor.vexorlinalg.VexorLinalg;

/** BLAS routines on device memory: a matrix product, a matrix-vector product and an axpy. */
final class LinalgRoutinesExample {
    private LinalgRoutinesExample() {}

    private static Pointer upload(float[] values) {
        Pointer device = new Pointer();
        VexorLinalg.cublasAlloc(values.length, 4, device);
        VexorLinalg.cublasSetVector(values.length, 4, Pointer.to(values), 1, device, 1);
        return device;
    }

    private static float[] download(Pointer device, int n) {
        float[] values = new float[n];
        VexorLinalg.cublasGetVector(n, 4, device, 1, Pointer.to(values), 1);
        return values;
    }

    private static boolean close(float[] a, float[] b) {
        for (int i = 0; i < a.length; i++) {
            if (Math.abs(a[i] - b[i]) > 1e-4f * Math.max(1, Math.abs(b[i]))) return false;
        }
        return true;
    }

    static void run() {
        check(VexorLinalg.cublasInit() == 0, "CUBLAS started");

        // C = A B for a 3x4 A and a 4x2 B, column-major, computed on the device and in Java.
        int m = 3, k = 4, n = 2;
        float[] a = new float[m * k], b = new float[k * n];
        for (int i = 0; i < a.length; i++) a[i] = (i % 5) - 2;
        for (int i = 0; i < b.length; i++) b[i] = 0.5f * i;
        float[] expected = new float[m * n];
        for (int i = 0; i < m; i++) {
            for (int j = 0; j < n; j++) {
                for (int p = 0; p < k; p++) expected[i + j * m] += a[i + p * m] * b[p + j * k];
            }
        }
        Pointer A = upload(a), B = upload(b), C = upload(new float[m * n]);
        VexorLinalg.cublasSgemm('N', 'N', m, n, k, 1, A, m, B, k, 0, C, m);
        float[] c = download(C, m * n);
        check(close(c, expected), "sgemm 3x4 by 4x2 matches the Java product: " + Arrays.toString(c));

        // y = A x with the same A and x = (1, 1, 1, 1): the row sums of A.
        float[] rowSums = new float[m];
        for (int i = 0; i < m; i++) {
            for (int p = 0; p < k; p++) rowSums[i] += a[i + p * m];
        }
        Pointer x = upload(new float[] {1, 1, 1, 1}), y = upload(new float[m]);
        VexorLinalg.cublasSgemv('N', m, k, 1, A, m, x, 1, 0, y, 1);
        float[] ys = download(y, m);
        check(close(ys, rowSums), "sgemv gives the row sums: " + Arrays.toString(ys));

        // y := 2 x + y on the first three elements of x.
        VexorLinalg.cublasSaxpy(m, 2, x, 1, y, 1);
        float[] updated = download(y, m);
        float[] plusTwo = rowSums.clone();
        for (int i = 0; i < m; i++) plusTwo[i] += 2;
        check(close(updated, plusTwo), "saxpy adds 2 x: " + Arrays.toString(updated));

        check(VexorLinalg.cublasGetError() == 0, "no error pending");
        for (Pointer p : new Pointer[] {A, B, C, x, y}) VexorLinalg.cublasFree(p);
        check(VexorLinalg.cublasShutdown() == 0, "CUBLAS shut down");
    }
}
