package vexor.vexorlinalg;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static vexor.vexorlinalg.Level3Test.complex;
import static vexor.vexorlinalg.Level3Test.single;
import static vexor.vexorlinalg.Level3Test.tolerance;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import vexor.Pointer;

/**
 * Every level 1 routine through the public methods, against plain reference loops; the
 * rotation constructions with their scalars in Java arrays.
 */
class Level1Test {
    private final DeviceMemory device = new DeviceMemory();

    @AfterEach
    void free() { device.close(); }

    @Test
    void indexSearchesAreOneBasedAndTakeTheFirstOfEqualMagnitudes() {
        float[] s = {1, -7, 3, 7, -2, 0.5f};
        Pointer S = device.of(s);
        assertEquals(2, VexorLinalg.cublasIsamax(6, S, 1));
        assertEquals(6, VexorLinalg.cublasIsamin(6, S, 1));
        assertEquals(2, VexorLinalg.cublasIsamax(3, S, 2)); // 1, 3, -2
        Pointer D = device.of(new double[] {4, -4, 0.25, -9});
        assertEquals(4, VexorLinalg.cublasIdamax(4, D, 1));
        assertEquals(3, VexorLinalg.cublasIdamin(4, D, 1));
        // Magnitudes |re| + |im|: 2, 3.5, 3.5, 0.5.
        Pointer C = device.of(new float[] {1, 1, -3, 0.5f, 2, -1.5f, 0, 0.5f});
        assertEquals(2, VexorLinalg.cublasIcamax(4, C, 1));
        assertEquals(4, VexorLinalg.cublasIcamin(4, C, 1));
        assertEquals(0, VexorLinalg.cublasIsamax(0, S, 1));
    }

    @Test
    void swapAndCopyWithStrides() {
        for (char p : new char[] {'S', 'D', 'C'}) {
            int n = 4;
            Dense x = Dense.random(n, 1, complex(p), 1), y = Dense.random(n, 1, complex(p), 2);
            Pointer X = device.putVector(x, 2, single(p)), Y = device.putVector(y, -1, single(p));
            switch (p) {
                case 'S' -> VexorLinalg.cublasSswap(n, X, 2, Y, -1);
                case 'D' -> VexorLinalg.cublasDswap(n, X, 2, Y, -1);
                default -> VexorLinalg.cublasCswap(n, X, 2, Y, -1);
            }
            DeviceMemory.getVector(X, n, 2, complex(p), single(p)).assertClose(y, 0);
            DeviceMemory.getVector(Y, n, -1, complex(p), single(p)).assertClose(x, 0);
            switch (p) {
                case 'S' -> VexorLinalg.cublasScopy(n, Y, -1, X, 2);
                case 'D' -> VexorLinalg.cublasDcopy(n, Y, -1, X, 2);
                default -> VexorLinalg.cublasCcopy(n, Y, -1, X, 2);
            }
            DeviceMemory.getVector(X, n, 2, complex(p), single(p)).assertClose(x, 0);
        }
    }

    @Test
    void scalInEveryForm() {
        int n = 3;
        for (String form : new String[] {"S", "D", "C", "Cs", "Z"}) {
            char p = form.charAt(0);
            Dense x = Dense.random(n, 1, complex(p), 3);
            Pointer X = device.putVector(x, 2, single(p));
            double ar = 2.5, ai = form.equals("C") || form.equals("Z") ? -1 : 0;
            switch (form) {
                case "S" -> VexorLinalg.cublasSscal(n, 2.5f, X, 2);
                case "D" -> VexorLinalg.cublasDscal(n, 2.5, X, 2);
                case "C" -> VexorLinalg.cublasCscal(n, new cuComplex(2.5f, -1), X, 2);
                case "Cs" -> VexorLinalg.cublasCsscal(n, 2.5f, X, 2);
                default -> VexorLinalg.cublasZscal(n, new cuDoubleComplex(2.5, -1), X, 2);
            }
            DeviceMemory.getVector(X, n, 2, complex(p), single(p)).assertClose(x.scaled(ar, ai), tolerance(p));
        }
    }

    @Test
    void axpyInSingleDoubleAndComplex() {
        int n = 5;
        for (char p : new char[] {'S', 'D', 'C'}) {
            Dense x = Dense.random(n, 1, complex(p), 4), y = Dense.random(n, 1, complex(p), 5);
            Pointer X = device.putVector(x, -1, single(p)), Y = device.putVector(y, 3, single(p));
            switch (p) {
                case 'S' -> VexorLinalg.cublasSaxpy(n, -1.5f, X, -1, Y, 3);
                case 'D' -> VexorLinalg.cublasDaxpy(n, -1.5, X, -1, Y, 3);
                default -> VexorLinalg.cublasCaxpy(n, new cuComplex(-1.5f, 0.5f), X, -1, Y, 3);
            }
            Dense expected = x.scaled(-1.5, complex(p) ? 0.5 : 0).plus(y);
            DeviceMemory.getVector(Y, n, 3, complex(p), single(p)).assertClose(expected, tolerance(p));
        }
    }

    @Test
    void planeRotations() {
        int n = 4;
        double c = 0.6, sr = 0.8, si = -0.5;
        for (String form : new String[] {"S", "D", "Cs", "C"}) {
            char p = form.charAt(0);
            Dense x = Dense.random(n, 1, complex(p), 6), y = Dense.random(n, 1, complex(p), 7);
            Pointer X = device.putVector(x, 1, single(p)), Y = device.putVector(y, 2, single(p));
            double sImag = form.equals("C") ? si : 0;
            switch (form) {
                case "S" -> VexorLinalg.cublasSrot(n, X, 1, Y, 2, (float) c, (float) sr);
                case "D" -> VexorLinalg.cublasDrot(n, X, 1, Y, 2, c, sr);
                case "Cs" -> VexorLinalg.cublasCsrot(n, X, 1, Y, 2, (float) c, (float) sr);
                default -> VexorLinalg.cublasCrot(n, X, 1, Y, 2, (float) c, new cuComplex((float) sr, (float) si));
            }
            // x := c x + s y, y := c y - conj(s) x.
            Dense xr = x.scaled(c, 0).plus(y.scaled(sr, sImag));
            Dense yr = y.scaled(c, 0).plus(x.scaled(-sr, sImag));
            DeviceMemory.getVector(X, n, 1, complex(p), single(p)).assertClose(xr, tolerance(p));
            DeviceMemory.getVector(Y, n, 2, complex(p), single(p)).assertClose(yr, tolerance(p));
        }
    }

    @Test
    void realRotationConstructionsWriteIntoJavaArrays() {
        float[] sa = {3}, sb = {4}, sc = {0}, ss = {0};
        VexorLinalg.cublasSrotg(Pointer.to(sa), Pointer.to(sb), Pointer.to(sc), Pointer.to(ss));
        assertEquals(5, sa[0], 1e-6);
        assertEquals(0.6, sc[0], 1e-6);
        assertEquals(0.8, ss[0], 1e-6);
        assertEquals(1 / 0.6, sb[0], 1e-5); // |a| <= |b|: z = 1/c

        double[] da = {-5}, db = {2}, dc = {0}, ds = {0};
        VexorLinalg.cublasDrotg(Pointer.to(da), Pointer.to(db), Pointer.to(dc), Pointer.to(ds));
        double r = -Math.sqrt(29);
        assertEquals(r, da[0], 1e-12);
        assertEquals(-5 / r, dc[0], 1e-12);
        assertEquals(2 / r, ds[0], 1e-12);
        assertEquals(ds[0], db[0], 1e-12); // |a| > |b|: z = s
    }

    @Test
    void complexRotationConstructionZeroesTheSecondComponent() {
        float[] ca = {1, 2}, sc = {0}, cs = {0, 0};
        float br = 3, bi = -1;
        VexorLinalg.cublasCrotg(Pointer.to(ca), new cuComplex(br, bi), Pointer.to(sc), Pointer.to(cs));
        double c = sc[0], sr = cs[0], si = cs[1];
        double norm = Math.sqrt(1 + 4 + 9 + 1);
        assertEquals(1, c * c + sr * sr + si * si, 1e-6);
        assertEquals(norm, Math.hypot(ca[0], ca[1]), 1e-5);
        // -conj(s) a + c b = 0 for the original a = 1 + 2i, b = 3 - i.
        assertEquals(0, -(sr * 1 + si * 2) + c * br, 1e-5);
        assertEquals(0, -(sr * 2 - si * 1) + c * bi, 1e-5);
        // c a + s b = r.
        assertEquals(ca[0], c * 1 + (sr * br - si * bi), 1e-5);
        assertEquals(ca[1], c * 2 + (sr * bi + si * br), 1e-5);
    }
}
