package vexor.vexorprimitives;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.util.Random;

/**
 * The five CUDPP data types as the plain Java references see them: every value carried in a
 * double (exact for all of them), integer arithmetic wrapping at the type's width.
 */
enum ElementType {
    CHAR(CUDPPDatatype.CUDPP_CHAR, 1, -128, 127),
    UCHAR(CUDPPDatatype.CUDPP_UCHAR, 1, 0, 255),
    INT(CUDPPDatatype.CUDPP_INT, 4, Integer.MIN_VALUE, Integer.MAX_VALUE),
    UINT(CUDPPDatatype.CUDPP_UINT, 4, 0, 0xFFFFFFFFL),
    FLOAT(CUDPPDatatype.CUDPP_FLOAT, 4, -Float.MAX_VALUE, Float.MAX_VALUE);

    final int code;
    final int size;
    private final double lowest;
    private final double highest;

    ElementType(int code, int size, double lowest, double highest) {
        this.code = code;
        this.size = size;
        this.lowest = lowest;
        this.highest = highest;
    }

    /** An integer reduced to the type's range, as a device register of that width holds it. */
    double wrap(long value) {
        switch (this) {
            case CHAR: return (byte) value;
            case UCHAR: return value & 0xFF;
            case INT: return (int) value;
            case UINT: return value & 0xFFFFFFFFL;
            default: return (float) value;
        }
    }

    double identity(int op) {
        switch (op) {
            case CUDPPOperator.CUDPP_ADD: return 0;
            case CUDPPOperator.CUDPP_MULTIPLY: return 1;
            case CUDPPOperator.CUDPP_MIN: return highest;
            default: return lowest;
        }
    }

    double apply(int op, double a, double b) {
        if (op == CUDPPOperator.CUDPP_MIN) return b < a ? b : a;
        if (op == CUDPPOperator.CUDPP_MAX) return a < b ? b : a;
        if (this == FLOAT) {
            float x = (float) a;
            float y = (float) b;
            return op == CUDPPOperator.CUDPP_ADD ? x + y : x * y;
        }
        long x = (long) a;
        long y = (long) b;
        return wrap(op == CUDPPOperator.CUDPP_ADD ? x + y : x * y);
    }

    /** Random inputs for an operator: full-range integers; floats whose sums and products stay tame. */
    double[] random(Random random, int n, int op) {
        double[] values = new double[n];
        for (int i = 0; i < n; i++) {
            if (this != FLOAT) {
                values[i] = wrap(random.nextLong());
            } else if (op == CUDPPOperator.CUDPP_MULTIPLY) {
                values[i] = (float) (0.999 + 0.002 * random.nextDouble());
            } else {
                values[i] = (float) (2 * random.nextDouble() - 1);
            }
        }
        return values;
    }

    byte[] encode(double[] values) {
        ByteBuffer buffer = ByteBuffer.allocate(values.length * size).order(ByteOrder.nativeOrder());
        for (double v : values) {
            switch (this) {
                case CHAR:
                case UCHAR: buffer.put((byte) (long) v); break;
                case INT:
                case UINT: buffer.putInt((int) (long) v); break;
                default: buffer.putFloat((float) v); break;
            }
        }
        return buffer.array();
    }

    double[] decode(byte[] bytes) {
        ByteBuffer buffer = ByteBuffer.wrap(bytes).order(ByteOrder.nativeOrder());
        double[] values = new double[bytes.length / size];
        for (int i = 0; i < values.length; i++) {
            switch (this) {
                case CHAR: values[i] = buffer.get(); break;
                case UCHAR: values[i] = buffer.get() & 0xFF; break;
                case INT: values[i] = buffer.getInt(); break;
                case UINT: values[i] = buffer.getInt() & 0xFFFFFFFFL; break;
                default: values[i] = buffer.getFloat(); break;
            }
        }
        return values;
    }

    /**
     * Integers and float minima and maxima exactly; float sums and products within what a
     * different order of the same operations may change.
     */
    void assertMatches(int op, double[] expected, double[] actual, double[] input) {
        assertEquals(expected.length, actual.length);
        double scale = 0;
        for (double v : input) scale += Math.abs(v);
        for (int i = 0; i < expected.length; i++) {
            boolean exact = this != FLOAT || op == CUDPPOperator.CUDPP_MIN || op == CUDPPOperator.CUDPP_MAX;
            double tolerance = exact ? 0 : op == CUDPPOperator.CUDPP_ADD ? 1e-6 * scale + 1e-6 : 1e-3 * Math.abs(expected[i]);
            assertEquals(expected[i], actual[i], tolerance, this + " element " + i);
        }
    }
}
