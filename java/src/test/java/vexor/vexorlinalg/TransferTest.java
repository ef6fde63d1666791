package vexor.vexorlinalg;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.FloatBuffer;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import vexor.Pointer;

/** Round trips between Java memory and device memory, as a user makes them. */
class TransferTest {
    private final Pointer device = new Pointer();

    @BeforeEach
    void start() {
        assertEquals(0, VexorLinalg.cublasInit());
        assertEquals(0, VexorLinalg.cublasAlloc(100, 4, device));
        assertNotEquals(0, device.getNativePointer());
    }

    @AfterEach
    void stop() {
        assertEquals(0, VexorLinalg.cublasFree(device));
        assertEquals(0, VexorLinalg.cublasGetError());
    }

    @Test
    void vectorFromAnArrayComesBackWithOffsetsAndStrides() {
        float[] source = {1, 2, 3, 4, 5, 6, 7, 8};
        assertEquals(0, VexorLinalg.cublasSetVector(4, 4, Pointer.to(source), 2, device, 1));
        float[] target = new float[6];
        // Fetch elements 1..3 of the device vector into target[2..4].
        assertEquals(0, VexorLinalg.cublasGetVector(3, 4, device.withByteOffset(4), 1,
                Pointer.to(target).withByteOffset(8), 1));
        assertArrayEquals(new float[] {0, 0, 3, 5, 7, 0}, target);
    }

    @Test
    void matrixThroughDirectBuffersAndLeadingDimensions() {
        FloatBuffer host = ByteBuffer.allocateDirect(6 * 4).order(ByteOrder.nativeOrder()).asFloatBuffer();
        host.put(new float[] {1, 2, 3, 4, 5, 6}); // 2 x 3, column-major
        assertEquals(0, VexorLinalg.cublasSetMatrix(2, 3, 4, Pointer.to(host), 2, device, 5));
        float[] back = new float[9]; // 3 x 3 with leading dimension 3
        assertEquals(0, VexorLinalg.cublasGetMatrix(2, 3, 4, device, 5, Pointer.to(back), 3));
        assertArrayEquals(new float[] {1, 2, 0, 3, 4, 0, 5, 6, 0}, back);
    }

    @Test
    void mistakesGiveStatusesOrExceptions() {
        NullPointerException thrown = assertThrows(NullPointerException.class,
                () -> VexorLinalg.cublasSetVector(1, 4, null, 1, device, 1));
        assertEquals("Parameter 'x' is null for cublasSetVector", thrown.getMessage());
        // Host array too small: refused by the binding before the copy.
        assertEquals(VexorLinalg.LINALG_BINDING_ERROR,
                VexorLinalg.cublasGetVector(10, 4, device, 1, Pointer.to(new float[9]), 1));
        // Device range past the allocation, bad stride: the library's own statuses.
        assertEquals(VexorLinalg.CUBLAS_STATUS_MAPPING_ERROR,
                VexorLinalg.cublasSetVector(101, 4, Pointer.to(new float[101]), 1, device, 1));
        assertEquals(VexorLinalg.CUBLAS_STATUS_INVALID_VALUE,
                VexorLinalg.cublasSetVector(1, 4, Pointer.to(new float[1]), 0, device, 1));
        // An allocation that fails is reported by the error query once.
        assertEquals(VexorLinalg.CUBLAS_STATUS_INVALID_VALUE, VexorLinalg.cublasAlloc(-1, 4, new Pointer()));
        assertEquals(VexorLinalg.CUBLAS_STATUS_INVALID_VALUE, VexorLinalg.cublasGetError());
        assertEquals(0, VexorLinalg.cublasGetError());
    }

    @Test
    void tableOfPointersTravelsAsAddresses() {
        Pointer a = new Pointer();
        Pointer b = new Pointer();
        assertEquals(0, VexorLinalg.cublasAlloc(1, 4, a));
        assertEquals(0, VexorLinalg.cublasAlloc(1, 4, b));
        Pointer table = Pointer.to(a.withByteOffset(4), b);
        // Table entries are native addresses: 4 bytes in a 32-bit VM, 8 in a 64-bit one.
        int size = Integer.parseInt(System.getProperty("sun.arch.data.model")) / 8;
        assertEquals(0, VexorLinalg.cublasSetVector(2, size, table, 1, device, 1));
        ByteBuffer back = ByteBuffer.allocate(2 * size).order(ByteOrder.nativeOrder());
        assertEquals(0, VexorLinalg.cublasGetVector(2, size, device, 1, Pointer.to(back), 1));
        // A 32-bit address read back as an int widens the way the Pointer stores it.
        long[] addresses = size == 4
                ? new long[] {back.getInt(0), back.getInt(4)}
                : new long[] {back.getLong(0), back.getLong(8)};
        assertEquals(a.getNativePointer() + 4, addresses[0]);
        assertEquals(b.getNativePointer(), addresses[1]);
        assertEquals(0, VexorLinalg.cublasFree(a));
        assertEquals(0, VexorLinalg.cublasFree(b));
    }
}
