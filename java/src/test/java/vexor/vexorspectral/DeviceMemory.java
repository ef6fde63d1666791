package vexor.vexorspectral;

import static org.junit.jupiter.api.Assertions.assertEquals;

import vexor.Pointer;
import vexor.vexorlinalg.VexorLinalg;

/** Device memory of real numbers in one precision, from the linalg library's heap. */
final class DeviceMemory implements AutoCloseable {
    final Pointer pointer = new Pointer();
    private final boolean isDouble;

    DeviceMemory(int reals, boolean isDouble) {
        this.isDouble = isDouble;
        assertEquals(0, VexorLinalg.cublasInit());
        assertEquals(0, VexorLinalg.cublasAlloc(reals, elementSize(), pointer));
    }

    private int elementSize() { return isDouble ? 8 : 4; }

    /** Writes the values from the start, rounded to float in single precision. */
    void write(double[] values) {
        Pointer host = isDouble ? Pointer.to(values) : Pointer.to(toFloats(values));
        assertEquals(0, VexorLinalg.cublasSetVector(values.length, elementSize(), host, 1, pointer, 1));
    }

    /** The first `count` values. */
    double[] read(int count) {
        double[] values = new double[count];
        if (isDouble) {
            assertEquals(0, VexorLinalg.cublasGetVector(count, 8, pointer, 1, Pointer.to(values), 1));
        } else {
            float[] floats = new float[count];
            assertEquals(0, VexorLinalg.cublasGetVector(count, 4, pointer, 1, Pointer.to(floats), 1));
            for (int i = 0; i < count; i++) values[i] = floats[i];
        }
        return values;
    }

    private static float[] toFloats(double[] values) {
        float[] floats = new float[values.length];
        for (int i = 0; i < values.length; i++) floats[i] = (float) values[i];
        return floats;
    }

    @Override
    public void close() { assertEquals(0, VexorLinalg.cublasFree(pointer)); }
}
