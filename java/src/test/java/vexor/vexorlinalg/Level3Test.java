package vexor.vexorlinalg;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import vexor.Pointer;

/**
 * Every level 3 routine through the public methods, against plain reference loops, with
 * transposes, both sides and triangles, and leading dimensions larger than the matrices.
 */
class Level3Test {
    private final DeviceMemory device = new DeviceMemory();

    @AfterEach
    void free() { device.close(); }

    static boolean single(char precision) { return precision == 'S' || precision == 'C'; }

    static boolean complex(char precision) { return precision == 'C' || precision == 'Z'; }

    static double tolerance(char precision) { return single(precision) ? 1e-4 : 1e-12; }

    private static final double AR = 1.5;
    private static final double AI = -0.5;
    private static final double BR = -0.5;
    private static final double BI = 0.25;

    /** alpha and beta: complex for C and Z, their real parts otherwise. */
    static double alphaIm(char precision) { return complex(precision) ? AI : 0; }

    static double betaIm(char precision) { return complex(precision) ? BI : 0; }

    @Test
    void gemmInEveryPrecisionWithTransposes() {
        gemm('S', 'N', 'T');
        gemm('D', 'T', 'N');
        gemm('C', 'N', 'C');
        gemm('Z', 'C', 'T');
    }

    private void gemm(char p, char transa, char transb) {
        int m = 3, n = 5, k = 4;
        Dense a = Dense.random(transa == 'N' ? m : k, transa == 'N' ? k : m, complex(p), 1);
        Dense b = Dense.random(transb == 'N' ? k : n, transb == 'N' ? n : k, complex(p), 2);
        Dense c = Dense.random(m, n, complex(p), 3);
        int lda = a.rows + 1, ldb = b.rows + 2, ldc = m + 1;
        Pointer A = device.put(a, lda, single(p)), B = device.put(b, ldb, single(p)), C = device.put(c, ldc, single(p));
        switch (p) {
            case 'S' -> VexorLinalg.cublasSgemm(transa, transb, m, n, k, (float) AR, A, lda, B, ldb, (float) BR, C, ldc);
            case 'D' -> VexorLinalg.cublasDgemm(transa, transb, m, n, k, AR, A, lda, B, ldb, BR, C, ldc);
            case 'C' -> VexorLinalg.cublasCgemm(transa, transb, m, n, k, new cuComplex((float) AR, (float) AI), A, lda,
                    B, ldb, new cuComplex((float) BR, (float) BI), C, ldc);
            default -> VexorLinalg.cublasZgemm(transa, transb, m, n, k, new cuDoubleComplex(AR, AI), A, lda, B, ldb,
                    new cuDoubleComplex(BR, BI), C, ldc);
        }
        Dense expected = a.op(transa).times(b.op(transb)).scaled(AR, alphaIm(p)).plus(c.scaled(BR, betaIm(p)));
        DeviceMemory.get(C, m, n, ldc, complex(p), single(p)).assertClose(expected, tolerance(p));
    }

    @Test
    void symmFromEitherSideAndTriangle() {
        symm('S', 'L', 'U');
        symm('D', 'R', 'L');
    }

    private void symm(char p, char side, char uplo) {
        int m = 4, n = 3, order = side == 'L' ? m : n;
        Dense a = Dense.random(order, order, false, 4), b = Dense.random(m, n, false, 5), c = Dense.random(m, n, false, 6);
        int lda = order + 2, ldb = m + 1, ldc = m;
        Pointer A = device.put(a, lda, single(p)), B = device.put(b, ldb, single(p)), C = device.put(c, ldc, single(p));
        if (p == 'S') {
            VexorLinalg.cublasSsymm(side, uplo, m, n, (float) AR, A, lda, B, ldb, (float) BR, C, ldc);
        } else {
            VexorLinalg.cublasDsymm(side, uplo, m, n, AR, A, lda, B, ldb, BR, C, ldc);
        }
        Dense s = a.symmetric(uplo);
        Dense product = side == 'L' ? s.times(b) : b.times(s);
        DeviceMemory.get(C, m, n, ldc, false, single(p)).assertClose(product.scaled(AR, 0).plus(c.scaled(BR, 0)),
                tolerance(p));
    }

    @Test
    void syrkAndSyr2kUpdateOneTriangleOnly() {
        rankUpdate('S', 'U', 'N', false);
        rankUpdate('D', 'L', 'T', false);
        rankUpdate('Z', 'U', 'T', false);
        rankUpdate('S', 'L', 'N', true);
        rankUpdate('D', 'U', 'T', true);
    }

    private void rankUpdate(char p, char uplo, char trans, boolean twoSided) {
        int n = 4, k = 3;
        Dense a = Dense.random(trans == 'N' ? n : k, trans == 'N' ? k : n, complex(p), 7);
        Dense b = Dense.random(a.rows, a.cols, complex(p), 8);
        Dense c = Dense.random(n, n, complex(p), 9);
        int lda = a.rows + 1, ldb = b.rows, ldc = n + 3;
        Pointer A = device.put(a, lda, single(p)), B = device.put(b, ldb, single(p)), C = device.put(c, ldc, single(p));
        switch (twoSided ? "2" + p : "1" + p) {
            case "1S" -> VexorLinalg.cublasSsyrk(uplo, trans, n, k, (float) AR, A, lda, (float) BR, C, ldc);
            case "1D" -> VexorLinalg.cublasDsyrk(uplo, trans, n, k, AR, A, lda, BR, C, ldc);
            case "1Z" -> VexorLinalg.cublasZsyrk(uplo, trans, n, k, new cuDoubleComplex(AR, AI), A, lda,
                    new cuDoubleComplex(BR, BI), C, ldc);
            case "2S" -> VexorLinalg.cublasSsyr2k(uplo, trans, n, k, (float) AR, A, lda, B, ldb, (float) BR, C, ldc);
            default -> VexorLinalg.cublasDsyr2k(uplo, trans, n, k, AR, A, lda, B, ldb, BR, C, ldc);
        }
        Dense opA = a.op(trans), opB = b.op(trans);
        Dense product = twoSided ? opA.times(opB.op('T')).plus(opB.times(opA.op('T'))) : opA.times(opA.op('T'));
        Dense full = product.scaled(AR, alphaIm(p)).plus(c.scaled(BR, betaIm(p)));
        DeviceMemory.get(C, n, n, ldc, complex(p), single(p)).assertClose(c.withTriangle(uplo, full), tolerance(p));
    }

    @Test
    void trmmMultipliesByTheTriangle() {
        trmm('S', 'L', 'U', 'N', 'N');
        trmm('D', 'R', 'L', 'T', 'U');
    }

    private void trmm(char p, char side, char uplo, char transa, char diag) {
        int m = 3, n = 4, order = side == 'L' ? m : n;
        Dense a = Dense.random(order, order, false, 10), b = Dense.random(m, n, false, 11);
        int lda = order + 1, ldb = m + 2;
        Pointer A = device.put(a, lda, single(p)), B = device.put(b, ldb, single(p));
        if (p == 'S') {
            VexorLinalg.cublasStrmm(side, uplo, transa, diag, m, n, (float) AR, A, lda, B, ldb);
        } else {
            VexorLinalg.cublasDtrmm(side, uplo, transa, diag, m, n, AR, A, lda, B, ldb);
        }
        Dense t = a.triangle(uplo, diag).op(transa);
        Dense expected = (side == 'L' ? t.times(b) : b.times(t)).scaled(AR, 0);
        DeviceMemory.get(B, m, n, ldb, false, single(p)).assertClose(expected, tolerance(p));
    }

    @Test
    void trsmSolvesWithTheTriangle() {
        trsm('S', 'L', 'L', 'N', 'N');
        trsm('D', 'R', 'U', 'T', 'N');
        trsm('Z', 'L', 'U', 'C', 'U');
    }

    private void trsm(char p, char side, char uplo, char transa, char diag) {
        int m = 3, n = 4, order = side == 'L' ? m : n;
        Dense a = Dense.random(order, order, complex(p), 12).plusDiagonal(4);
        Dense x = Dense.random(m, n, complex(p), 13);
        Dense t = a.triangle(uplo, diag).op(transa);
        // B such that op(T) X = alpha B (or X op(T) = alpha B): the solve must give X back.
        double norm = AR * AR + alphaIm(p) * alphaIm(p);
        Dense b = (side == 'L' ? t.times(x) : x.times(t)).scaled(AR / norm, -alphaIm(p) / norm);
        int lda = order, ldb = m + 1;
        Pointer A = device.put(a, lda, single(p)), B = device.put(b, ldb, single(p));
        switch (p) {
            case 'S' -> VexorLinalg.cublasStrsm(side, uplo, transa, diag, m, n, (float) AR, A, lda, B, ldb);
            case 'D' -> VexorLinalg.cublasDtrsm(side, uplo, transa, diag, m, n, AR, A, lda, B, ldb);
            default -> VexorLinalg.cublasZtrsm(side, uplo, transa, diag, m, n, new cuDoubleComplex(AR, AI), A, lda, B,
                    ldb);
        }
        DeviceMemory.get(B, m, n, ldb, complex(p), single(p)).assertClose(x, tolerance(p));
    }
}
