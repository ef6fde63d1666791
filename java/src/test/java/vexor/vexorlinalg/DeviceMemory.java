package vexor.vexorlinalg;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.ArrayList;
import java.util.List;
import vexor.Pointer;

/** Device copies of Java arrays for a test, all freed when it closes. */
final class DeviceMemory implements AutoCloseable {
    private final List<Pointer> allocations = new ArrayList<>();

    DeviceMemory() {
        assertEquals(0, VexorLinalg.cublasInit());
    }

    private Pointer allocate(int n, int elemSize) {
        Pointer p = new Pointer();
        assertEquals(0, VexorLinalg.cublasAlloc(Math.max(n, 1), elemSize, p));
        allocations.add(p);
        return p;
    }

    Pointer of(float[] values) {
        Pointer p = allocate(values.length, 4);
        assertEquals(0, VexorLinalg.cublasSetVector(values.length, 4, Pointer.to(values), 1, p, 1));
        return p;
    }

    Pointer of(double[] values) {
        Pointer p = allocate(values.length, 8);
        assertEquals(0, VexorLinalg.cublasSetVector(values.length, 8, Pointer.to(values), 1, p, 1));
        return p;
    }

    static float[] floats(Pointer p, int n) {
        float[] values = new float[n];
        assertEquals(0, VexorLinalg.cublasGetVector(n, 4, p, 1, Pointer.to(values), 1));
        return values;
    }

    static double[] doubles(Pointer p, int n) {
        double[] values = new double[n];
        assertEquals(0, VexorLinalg.cublasGetVector(n, 8, p, 1, Pointer.to(values), 1));
        return values;
    }

    /** A matrix with leading dimension ld, in single or double precision. */
    Pointer put(Dense m, int ld, boolean single) {
        return single ? of(m.floats(ld)) : of(m.doubles(ld));
    }

    /** A vector with stride inc, in single or double precision. */
    Pointer putVector(Dense v, int inc, boolean single) {
        return single ? of(v.floatsStrided(inc)) : of(v.doublesStrided(inc));
    }

    static Dense get(Pointer p, int rows, int cols, int ld, boolean complex, boolean single) {
        int n = (complex ? 2 : 1) * (ld * (cols - 1) + rows);
        return single ? Dense.of(floats(p, n), rows, cols, ld, complex) : Dense.of(doubles(p, n), rows, cols, ld, complex);
    }

    static Dense getVector(Pointer p, int n, int inc, boolean complex, boolean single) {
        int count = (complex ? 2 : 1) * (1 + (n - 1) * Math.abs(inc));
        return single ? Dense.ofStrided(floats(p, count), n, inc, complex)
                      : Dense.ofStrided(doubles(p, count), n, inc, complex);
    }

    @Override
    public void close() {
        for (Pointer p : allocations) {
            assertEquals(0, VexorLinalg.cublasFree(p));
        }
        assertEquals(0, VexorLinalg.cublasGetError(), "no error left pending");
    }
}
