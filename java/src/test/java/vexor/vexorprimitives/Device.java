package vexor.vexorprimitives;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import vexor.Pointer;
import vexor.vexorlinalg.VexorLinalg;

/** Device memory from the linalg library's heap, which the CUDPP stand-in shares. */
final class Device implements AutoCloseable {
    final Pointer pointer = new Pointer();
    private final int bytes;

    Device(int bytes) {
        this.bytes = bytes;
        assertEquals(0, VexorLinalg.cublasInit());
        assertEquals(0, VexorLinalg.cublasAlloc(bytes, 1, pointer));
    }

    static Device of(byte[] contents) {
        Device device = new Device(contents.length);
        device.write(contents);
        return device;
    }

    static Device of(int[] contents) {
        Device device = new Device(contents.length * 4);
        assertEquals(0, VexorLinalg.cublasSetVector(contents.length, 4, Pointer.to(contents), 1, device.pointer, 1));
        return device;
    }

    void write(byte[] contents) {
        assertEquals(0, VexorLinalg.cublasSetVector(contents.length, 1, Pointer.to(contents), 1, pointer, 1));
    }

    byte[] read() {
        byte[] contents = new byte[bytes];
        assertEquals(0, VexorLinalg.cublasGetVector(bytes, 1, pointer, 1, Pointer.to(contents), 1));
        return contents;
    }

    int[] readInts() {
        int[] contents = new int[bytes / 4];
        assertEquals(0, VexorLinalg.cublasGetVector(contents.length, 4, pointer, 1, Pointer.to(contents), 1));
        return contents;
    }

    /** The size_t at the start: what a compaction writes its count into. */
    long readSize() {
        ByteBuffer buffer = ByteBuffer.wrap(read()).order(ByteOrder.nativeOrder());
        return SIZE_T_BYTES == 8 ? buffer.getLong() : Integer.toUnsignedLong(buffer.getInt());
    }

    static final int SIZE_T_BYTES = "32".equals(System.getProperty("sun.arch.data.model")) ? 4 : 8;

    @Override
    public void close() {
        assertEquals(0, VexorLinalg.cublasFree(pointer));
    }
}
