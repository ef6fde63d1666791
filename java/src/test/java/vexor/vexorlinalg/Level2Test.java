package vexor.vexorlinalg;

import static vexor.vexorlinalg.Level3Test.complex;
import static vexor.vexorlinalg.Level3Test.single;
import static vexor.vexorlinalg.Level3Test.tolerance;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import vexor.Pointer;

/**
 * Every level 2 routine through the public methods, against plain reference loops: general,
 * banded, symmetric, packed and triangular matrices, with negative and non-unit strides.
 */
class Level2Test {
    private static final float ALPHA = 1.5f;
    private static final float BETA = -0.5f;

    private final DeviceMemory device = new DeviceMemory();

    @AfterEach
    void free() { device.close(); }

    private Dense vector(int n, boolean complex, long seed) { return Dense.random(n, 1, complex, seed); }

    /** alpha op(M) x + beta y. */
    private static Dense product(Dense m, Dense x, Dense y) {
        return m.times(x).scaled(ALPHA, 0).plus(y.scaled(BETA, 0));
    }

    @Test
    void gemvInSingleDoubleAndDoubleComplex() {
        gemv('S', 'T', 2, -1);
        gemv('D', 'N', 1, 1);
        gemv('Z', 'C', -1, 2);
    }

    private void gemv(char p, char trans, int incx, int incy) {
        int m = 4, n = 3, lda = 5;
        Dense a = Dense.random(m, n, complex(p), 1);
        Dense x = vector(trans == 'N' ? n : m, complex(p), 2), y = vector(trans == 'N' ? m : n, complex(p), 3);
        Pointer A = device.put(a, lda, single(p)), X = device.putVector(x, incx, single(p));
        Pointer Y = device.putVector(y, incy, single(p));
        switch (p) {
            case 'S' -> VexorLinalg.cublasSgemv(trans, m, n, ALPHA, A, lda, X, incx, BETA, Y, incy);
            case 'D' -> VexorLinalg.cublasDgemv(trans, m, n, ALPHA, A, lda, X, incx, BETA, Y, incy);
            default -> VexorLinalg.cublasZgemv(trans, m, n, new cuDoubleComplex(1, -2), A, lda, X, incx,
                    new cuDoubleComplex(0.5, 0.25), Y, incy);
        }
        Dense expected = complex(p)
                ? a.op(trans).times(x).scaled(1, -2).plus(y.scaled(0.5, 0.25))
                : product(a.op(trans), x, y);
        DeviceMemory.getVector(Y, y.rows, incy, complex(p), single(p)).assertClose(expected, tolerance(p));
    }

    @Test
    void bandedProducts() {
        int m = 5, n = 4, kl = 1, ku = 2, lda = kl + ku + 2;
        Dense a = Dense.random(m, n, false, 4);
        Dense x = vector(n, false, 5), y = vector(m, false, 6);
        Pointer A = device.of(a.band(kl, ku, lda)), X = device.putVector(x, 1, true), Y = device.putVector(y, 2, true);
        VexorLinalg.cublasSgbmv('N', m, n, kl, ku, ALPHA, A, lda, X, 1, BETA, Y, 2);
        DeviceMemory.getVector(Y, m, 2, false, true).assertClose(product(a.inBand(kl, ku), x, y), 1e-4);

        int k = 1;
        Dense s = Dense.random(n, n, false, 7);
        Dense band = s.triangle('L', 'N').inBand(k, 0);
        Dense w = vector(n, false, 21);
        Pointer S = device.of(band.band(k, 0, k + 2)), W = device.putVector(w, -1, true);
        VexorLinalg.cublasSsbmv('L', n, k, ALPHA, S, k + 2, X, 1, BETA, W, -1);
        DeviceMemory.getVector(W, n, -1, false, true).assertClose(product(s.symmetric('L').inBand(k, k), x, w), 1e-4);
    }

    @Test
    void symmetricAndPackedProducts() {
        int n = 4;
        Dense a = Dense.random(n, n, false, 8), x = vector(n, false, 9), y = vector(n, false, 10);
        Pointer A = device.put(a, n + 1, true), X = device.putVector(x, 1, true), Y = device.putVector(y, 2, true);
        VexorLinalg.cublasSsymv('U', n, ALPHA, A, n + 1, X, 1, BETA, Y, 2);
        DeviceMemory.getVector(Y, n, 2, false, true).assertClose(product(a.symmetric('U'), x, y), 1e-4);

        Pointer AP = device.putVector(a.packed('L'), 1, true), Z = device.putVector(y, -1, true);
        VexorLinalg.cublasSspmv('L', n, ALPHA, AP, X, 1, BETA, Z, -1);
        DeviceMemory.getVector(Z, n, -1, false, true).assertClose(product(a.symmetric('L'), x, y), 1e-4);
    }

    @Test
    void triangularProductsInFullBandedAndPackedStorage() {
        int n = 5, k = 2;
        Dense a = Dense.random(n, n, false, 11), x = vector(n, false, 12);

        Pointer X = device.putVector(x, -2, true);
        VexorLinalg.cublasStrmv('U', 'T', 'N', n, device.put(a, n + 1, true), n + 1, X, -2);
        DeviceMemory.getVector(X, n, -2, false, true).assertClose(a.triangle('U', 'N').op('T').times(x), 1e-4);

        Dense lowerBand = a.triangle('L', 'N').inBand(k, 0);
        X = device.putVector(x, 1, true);
        VexorLinalg.cublasStbmv('L', 'N', 'U', n, k, device.of(lowerBand.band(k, 0, k + 1)), k + 1, X, 1);
        DeviceMemory.getVector(X, n, 1, false, true).assertClose(lowerBand.triangle('L', 'U').times(x), 1e-4);

        X = device.putVector(x, 3, true);
        VexorLinalg.cublasStpmv('U', 'N', 'N', n, device.putVector(a.packed('U'), 1, true), X, 3);
        DeviceMemory.getVector(X, n, 3, false, true).assertClose(a.triangle('U', 'N').times(x), 1e-4);
    }

    @Test
    void triangularSolvesInFullBandedAndPackedStorage() {
        int n = 4, k = 1;
        Dense a = Dense.random(n, n, false, 13).plusDiagonal(4), x = vector(n, false, 14);
        for (char p : new char[] {'S', 'D'}) {
            Dense t = a.triangle('L', 'N');
            Pointer X = device.putVector(t.op('T').times(x), 1, single(p));
            if (p == 'S') {
                VexorLinalg.cublasStrsv('L', 'T', 'N', n, device.put(a, n, true), n, X, 1);
            } else {
                VexorLinalg.cublasDtrsv('L', 'T', 'N', n, device.put(a, n, false), n, X, 1);
            }
            DeviceMemory.getVector(X, n, 1, false, single(p)).assertClose(x, tolerance(p));
        }
        Dense upperBand = a.triangle('U', 'N').inBand(0, k);
        Pointer X = device.putVector(upperBand.times(x), 2, true);
        VexorLinalg.cublasStbsv('U', 'N', 'N', n, k, device.of(upperBand.band(0, k, k + 1)), k + 1, X, 2);
        DeviceMemory.getVector(X, n, 2, false, true).assertClose(x, 1e-4);

        Dense unitUpper = a.triangle('U', 'U');
        X = device.putVector(unitUpper.op('T').times(x), -1, true);
        VexorLinalg.cublasStpsv('U', 'T', 'U', n, device.putVector(a.packed('U'), 1, true), X, -1);
        DeviceMemory.getVector(X, n, -1, false, true).assertClose(x, 1e-4);
    }

    @Test
    void generalRankOneUpdates() {
        for (char p : new char[] {'S', 'D'}) {
            int m = 4, n = 3, lda = 5;
            Dense a = Dense.random(m, n, false, 15), x = vector(m, false, 16), y = vector(n, false, 17);
            Pointer A = device.put(a, lda, single(p)), X = device.putVector(x, 1, single(p));
            Pointer Y = device.putVector(y, -2, single(p));
            if (p == 'S') {
                VexorLinalg.cublasSger(m, n, ALPHA, X, 1, Y, -2, A, lda);
            } else {
                VexorLinalg.cublasDger(m, n, ALPHA, X, 1, Y, -2, A, lda);
            }
            Dense expected = a.plus(x.times(y.op('T')).scaled(ALPHA, 0));
            DeviceMemory.get(A, m, n, lda, false, single(p)).assertClose(expected, tolerance(p));
        }
    }

    @Test
    void symmetricRankUpdatesChangeOneTriangle() {
        int n = 4;
        Dense a = Dense.random(n, n, false, 18), x = vector(n, false, 19), y = vector(n, false, 20);
        Dense xx = x.times(x.op('T')).scaled(ALPHA, 0);
        Dense xy = x.times(y.op('T')).plus(y.times(x.op('T'))).scaled(ALPHA, 0);

        for (char p : new char[] {'S', 'D'}) {
            Pointer A = device.put(a, n, single(p)), X = device.putVector(x, 2, single(p));
            if (p == 'S') {
                VexorLinalg.cublasSsyr('U', n, ALPHA, X, 2, A, n);
            } else {
                VexorLinalg.cublasDsyr('U', n, ALPHA, X, 2, A, n);
            }
            DeviceMemory.get(A, n, n, n, false, single(p)).assertClose(a.withTriangle('U', a.plus(xx)), tolerance(p));
        }

        Pointer A = device.put(a, n + 1, true), X = device.putVector(x, 1, true), Y = device.putVector(y, -1, true);
        VexorLinalg.cublasSsyr2('L', n, ALPHA, X, 1, Y, -1, A, n + 1);
        DeviceMemory.get(A, n, n, n + 1, false, true).assertClose(a.withTriangle('L', a.plus(xy)), 1e-4);

        Pointer AP = device.putVector(a.packed('L'), 1, true);
        X = device.putVector(x, -1, true);
        VexorLinalg.cublasSspr('L', n, ALPHA, X, -1, AP);
        DeviceMemory.getVector(AP, n * (n + 1) / 2, 1, false, true).assertClose(a.plus(xx).packed('L'), 1e-4);

        AP = device.putVector(a.packed('U'), 1, true);
        X = device.putVector(x, 2, true);
        VexorLinalg.cublasSspr2('U', n, ALPHA, X, 2, device.putVector(y, 1, true), 1, AP);
        DeviceMemory.getVector(AP, n * (n + 1) / 2, 1, false, true).assertClose(a.plus(xy).packed('U'), 1e-4);
    }
}
