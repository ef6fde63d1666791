package vexor.vexorprimitives;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static vexor.vexorprimitives.CUDPPResult.CUDPP_SUCCESS;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.IntBuffer;
import java.util.Random;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.EnumSource;
import org.junit.jupiter.params.provider.ValueSource;
import vexor.Pointer;

/** Sparse matrices made from Java arrays, and their products with device vectors. */
class SparseMatrixTest {
    /** A random square matrix in compressed rows, some rows empty. */
    private static final class Csr {
        final int rows;
        final int[] rowStarts;
        final int[] columns;
        final double[] values;

        Csr(ElementType type, int rows, Random random) {
            this.rows = rows;
            rowStarts = new int[rows];
            int[] columnsBuilt = new int[rows * rows];
            int nnz = 0;
            for (int r = 0; r < rows; r++) {
                rowStarts[r] = nnz;
                for (int c = 0; c < rows; c++) {
                    if (random.nextInt(100) < 4) columnsBuilt[nnz++] = c;
                }
            }
            columns = java.util.Arrays.copyOf(columnsBuilt, nnz);
            values = type.random(random, nnz, CUDPPOperator.CUDPP_ADD);
        }

        double[] times(ElementType type, double[] x) {
            double[] y = new double[rows];
            for (int r = 0; r < rows; r++) {
                int end = r + 1 < rows ? rowStarts[r + 1] : columns.length;
                double sum = 0;
                for (int j = rowStarts[r]; j < end; j++) {
                    sum = type.apply(CUDPPOperator.CUDPP_ADD, sum,
                            type.apply(CUDPPOperator.CUDPP_MULTIPLY, values[j], x[columns[j]]));
                }
                y[r] = sum;
            }
            return y;
        }
    }

    private static CUDPPConfiguration config(ElementType type) {
        return new CUDPPConfiguration(CUDPPAlgorithm.CUDPP_SPMVMULT, CUDPPOperator.CUDPP_ADD, type.code, 0);
    }

    @ParameterizedTest
    @EnumSource(value = ElementType.class, names = {"FLOAT", "INT", "UINT"})
    void productMatchesTheDenseReference(ElementType type) {
        Random random = new Random(type.ordinal());
        Csr a = new Csr(type, 400, random);
        double[] x = type.random(random, a.rows, CUDPPOperator.CUDPP_ADD);
        CUDPPHandle matrix = new CUDPPHandle();
        assertEquals(CUDPP_SUCCESS, VexorPrimitives.cudppSparseMatrix(matrix, config(type), a.columns.length, a.rows,
                Pointer.to(type.encode(a.values)), Pointer.to(a.rowStarts), Pointer.to(a.columns)));
        try (Device dx = Device.of(type.encode(x)); Device dy = new Device(a.rows * type.size)) {
            assertEquals(CUDPP_SUCCESS, VexorPrimitives.cudppSparseMatrixVectorMultiply(matrix, dy.pointer, dx.pointer));
            double[] expected = a.times(type, x);
            double[] actual = type.decode(dy.read());
            for (int r = 0; r < a.rows; r++) assertEquals(expected[r], actual[r], type == ElementType.FLOAT ? 1e-4 : 0);
        } finally {
            assertEquals(CUDPP_SUCCESS, VexorPrimitives.cudppDestroySparseMatrix(matrix));
        }
    }

    @Test
    void hostArraysMayBeDirectBuffersAndAreLeftAsTheyWere() {
        // [[2 0] [1 3]]
        ByteBuffer values = ByteBuffer.allocateDirect(12).order(ByteOrder.nativeOrder());
        values.asFloatBuffer().put(new float[] {2, 1, 3});
        IntBuffer starts = ByteBuffer.allocateDirect(8).order(ByteOrder.nativeOrder()).asIntBuffer().put(new int[] {0, 1});
        int[] columns = {0, 0, 1};
        CUDPPHandle matrix = new CUDPPHandle();
        assertEquals(CUDPP_SUCCESS, VexorPrimitives.cudppSparseMatrix(matrix, config(ElementType.FLOAT), 3, 2,
                Pointer.to(values), Pointer.to(starts), Pointer.to(columns)));
        assertArrayEquals(new int[] {0, 0, 1}, columns);
        try (Device x = Device.of(ElementType.FLOAT.encode(new double[] {1, 10}));
                Device y = new Device(8)) {
            assertEquals(CUDPP_SUCCESS, VexorPrimitives.cudppSparseMatrixVectorMultiply(matrix, y.pointer, x.pointer));
            assertArrayEquals(new double[] {2, 31}, ElementType.FLOAT.decode(y.read()));
        } finally {
            assertEquals(CUDPP_SUCCESS, VexorPrimitives.cudppDestroySparseMatrix(matrix));
        }
    }

    // A 32-bit target keeps the low 32 bits of a size: 2^40 + 4 is 4 there, too many on both widths.
    @ParameterizedTest(name = "nnz={0}")
    @ValueSource(longs = {4, (1L << 40) + 4})
    void hostArraysShorterThanTheSizesAreRefusedUnread(long nnz) {
        CUDPPHandle matrix = new CUDPPHandle();
        assertEquals(VexorPrimitives.PRIMITIVES_BINDING_ERROR, VexorPrimitives.cudppSparseMatrix(matrix,
                config(ElementType.FLOAT), nnz, 2, Pointer.to(new float[3]), Pointer.to(new int[2]),
                Pointer.to(new int[3])));
        assertEquals(CUDPPHandle.INVALID_HANDLE, matrix.getNativeID());
    }

    @Test
    void aPointerThatDesignatesNoHostMemoryIsRefused() {
        CUDPPHandle matrix = new CUDPPHandle();
        assertEquals(VexorPrimitives.PRIMITIVES_BINDING_ERROR, VexorPrimitives.cudppSparseMatrix(matrix,
                config(ElementType.FLOAT), 1, 1, Pointer.to(new float[1]), new Pointer(), Pointer.to(new int[1])));
        assertEquals(CUDPPHandle.INVALID_HANDLE, matrix.getNativeID());
    }

    @Test
    void badStructureIsRefusedByCudppWithTheNoPlanHandle() {
        CUDPPHandle matrix = new CUDPPHandle();
        // Column 2 of a 2 x 2 matrix.
        assertEquals(CUDPPResult.CUDPP_ERROR_ILLEGAL_CONFIGURATION, VexorPrimitives.cudppSparseMatrix(matrix,
                config(ElementType.INT), 1, 2, Pointer.to(new int[] {5}), Pointer.to(new int[] {0, 1}),
                Pointer.to(new int[] {2})));
        assertEquals(CUDPPHandle.INVALID_HANDLE, matrix.getNativeID());
        assertNotEquals(CUDPP_SUCCESS, VexorPrimitives.cudppDestroySparseMatrix(matrix));
    }
}
