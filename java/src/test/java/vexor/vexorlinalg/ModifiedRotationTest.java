package vexor.vexorlinalg;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static vexor.vexorlinalg.Level3Test.single;
import static vexor.vexorlinalg.Level3Test.tolerance;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import vexor.Pointer;

/** The modified Givens rotations: their parameter arrays, the length checks and the status word. */
class ModifiedRotationTest {
    private final DeviceMemory device = new DeviceMemory();

    @AfterEach
    void free() { device.close(); }

    /** H of a parameter array: {h11, h21, h12, h22} by its flag. */
    private static double[] matrix(double[] p) {
        return switch ((int) p[0]) {
            case -1 -> new double[] {p[1], p[2], p[3], p[4]};
            case 0 -> new double[] {1, p[2], p[3], 1};
            case 1 -> new double[] {p[1], -1, 1, p[4]};
            default -> new double[] {1, 0, 0, 1};
        };
    }

    @Test
    void applyHonoursEveryFlagInBothPrecisions() {
        int n = 3;
        for (char p : new char[] {'S', 'D'}) {
            for (double flag : new double[] {-1, 0, 1, -2}) {
                double[] param = {flag, 0.5, -0.25, 0.75, 1.5};
                Dense x = Dense.random(n, 1, false, 1), y = Dense.random(n, 1, false, 2);
                Pointer X = device.putVector(x, 1, single(p)), Y = device.putVector(y, -2, single(p));
                if (p == 'S') {
                    float[] sparam = new float[5];
                    for (int i = 0; i < 5; i++) sparam[i] = (float) param[i];
                    VexorLinalg.cublasSrotm(n, X, 1, Y, -2, sparam);
                } else {
                    VexorLinalg.cublasDrotm(n, X, 1, Y, -2, param.clone());
                }
                double[] h = matrix(param);
                Dense xr = x.scaled(h[0], 0).plus(y.scaled(h[2], 0));
                Dense yr = x.scaled(h[1], 0).plus(y.scaled(h[3], 0));
                DeviceMemory.getVector(X, n, 1, false, single(p)).assertClose(xr, tolerance(p));
                DeviceMemory.getVector(Y, n, -2, false, single(p)).assertClose(yr, tolerance(p));
            }
        }
    }

    @Test
    void constructionWritesAMatrixThatZeroesTheSecondComponent() {
        double x1 = 1.5, y1 = -0.75;
        float[] sd1 = {2}, sd2 = {3}, sx1 = {(float) x1}, sparam = new float[5];
        VexorLinalg.cublasSrotmg(sd1, sd2, sx1, (float) y1, sparam);
        double[] h = matrix(new double[] {sparam[0], sparam[1], sparam[2], sparam[3], sparam[4]});
        assertEquals(0, h[1] * x1 + h[3] * y1, 1e-6);
        assertEquals(sx1[0], h[0] * x1 + h[2] * y1, 1e-5);

        double[] dd1 = {2}, dd2 = {3}, dx1 = {x1}, dparam = new double[5];
        VexorLinalg.cublasDrotmg(dd1, dd2, dx1, y1, dparam);
        h = matrix(dparam);
        assertEquals(0, h[1] * x1 + h[3] * y1, 1e-14);
        assertEquals(dx1[0], h[0] * x1 + h[2] * y1, 1e-14);
        assertEquals(sd1[0], dd1[0], 1e-5);
        assertEquals(sd2[0], dd2[0], 1e-5);
    }

    @Test
    void arrayOfTheWrongLengthIsLeftAloneAndReportedByTheErrorQuery() {
        float[] xs = {1, 2};
        Pointer X = device.of(xs), Y = device.of(new float[] {3, 4});
        float[] short4 = {-1, 2, 0, 0};
        VexorLinalg.cublasSrotm(2, X, 1, Y, 1, short4);
        assertArrayEquals(xs, DeviceMemory.floats(X, 2));
        assertArrayEquals(new float[] {-1, 2, 0, 0}, short4);
        // A successful routine call does not clear the binding's error.
        VexorLinalg.cublasSscal(2, 1, X, 1);
        assertEquals(VexorLinalg.LINALG_BINDING_ERROR, VexorLinalg.cublasGetError());
        assertEquals(0, VexorLinalg.cublasGetError());

        double[] d1 = {2}, twoCells = {1, 1}, param = new double[5];
        VexorLinalg.cublasDrotmg(d1, new double[] {3}, twoCells, 1, param);
        assertArrayEquals(new double[] {2}, d1);
        assertArrayEquals(new double[] {1, 1}, twoCells);
        assertArrayEquals(new double[5], param);
        assertEquals(VexorLinalg.LINALG_BINDING_ERROR, VexorLinalg.cublasGetError());

        NullPointerException thrown = assertThrows(NullPointerException.class,
                () -> VexorLinalg.cublasDrotm(2, X, 1, Y, 1, null));
        assertEquals("Parameter 'sparam' is null for cublasDrotm", thrown.getMessage());
    }
}
