package vexor.vexorlinalg;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import vexor.Pointer;

/** What a mistaken call through a routine gives: an exception, or an error for the error query. */
class RoutineErrorsTest {
    private final DeviceMemory device = new DeviceMemory();

    @AfterEach
    void free() { device.close(); }

    @Test
    void badArgumentsAreReportedByTheErrorQueryOnce() {
        Pointer A = device.of(new float[16]);
        VexorLinalg.cublasSgemm('X', 'N', 2, 2, 2, 1, A, 2, A, 2, 0, A, 2);
        assertEquals(VexorLinalg.CUBLAS_STATUS_INVALID_VALUE, VexorLinalg.cublasGetError());
        assertEquals(0, VexorLinalg.cublasGetError());
        VexorLinalg.cublasSgemv('N', 2, 2, 1, A, 2, A, 0, 0, A, 1);
        assertEquals(VexorLinalg.CUBLAS_STATUS_INVALID_VALUE, VexorLinalg.cublasGetError());
        VexorLinalg.cublasDtrsv('U', 'N', 'N', 3, A, 2, A, 1);
        assertEquals(VexorLinalg.CUBLAS_STATUS_INVALID_VALUE, VexorLinalg.cublasGetError());
        assertEquals(0, VexorLinalg.cublasGetError());
    }

    @Test
    void deviceRangesOutsideTheAllocationsAreRefusedUntouched() {
        float[] values = {1, 2, 3, 4};
        Pointer x = device.of(values), y = device.of(values);
        VexorLinalg.cublasSaxpy(5, 1, x, 1, y, 1);
        assertEquals(VexorLinalg.CUBLAS_STATUS_EXECUTION_FAILED, VexorLinalg.cublasGetError());
        assertArrayEquals(values, DeviceMemory.floats(y, 4));
        VexorLinalg.cublasDgemm('N', 'N', 2, 2, 2, 1, x, 2, x, 2, 0, y, 2); // 32 bytes of doubles in 16
        assertEquals(VexorLinalg.CUBLAS_STATUS_EXECUTION_FAILED, VexorLinalg.cublasGetError());
        // A Java array is no device memory.
        float[] host = {5, 6};
        VexorLinalg.cublasSscal(2, 2, Pointer.to(host), 1);
        assertEquals(VexorLinalg.CUBLAS_STATUS_EXECUTION_FAILED, VexorLinalg.cublasGetError());
        assertArrayEquals(new float[] {5, 6}, host);
    }

    @Test
    void routineBeforeStartUpIsNotInitialized() {
        Pointer x = device.of(new float[] {1});
        assertEquals(0, VexorLinalg.cublasShutdown());
        VexorLinalg.cublasSscal(1, 2, x, 1);
        assertEquals(VexorLinalg.CUBLAS_STATUS_NOT_INITIALIZED, VexorLinalg.cublasGetError());
        assertEquals(0, VexorLinalg.cublasInit());
        assertArrayEquals(new float[] {1}, DeviceMemory.floats(x, 1));
    }

    @Test
    void nullObjectsRaiseNamingTheParameterAndTheRoutine() {
        Pointer A = device.of(new float[8]);
        NullPointerException thrown = assertThrows(NullPointerException.class,
                () -> VexorLinalg.cublasSgemm('N', 'N', 1, 1, 1, 1, A, 1, null, 1, 0, null, 1));
        assertEquals("Parameter 'B' is null for cublasSgemm", thrown.getMessage());
        thrown = assertThrows(NullPointerException.class,
                () -> VexorLinalg.cublasCgemm('N', 'N', 1, 1, 1, null, A, 1, A, 1, new cuComplex(), A, 1));
        assertEquals("Parameter 'alpha' is null for cublasCgemm", thrown.getMessage());
        thrown = assertThrows(NullPointerException.class, () -> VexorLinalg.cublasIcamax(1, null, 1));
        assertEquals("Parameter 'x' is null for cublasIcamax", thrown.getMessage());
        thrown = assertThrows(NullPointerException.class,
                () -> VexorLinalg.cublasCrotg(Pointer.to(new float[2]), new cuComplex(), null, null));
        assertEquals("Parameter 'psc' is null for cublasCrotg", thrown.getMessage());
        assertEquals(0, VexorLinalg.cublasGetError());
    }
}
