package vexor.vexorlinalg;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.File;
import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.FloatBuffer;
import java.nio.MappedByteBuffer;
import java.nio.channels.FileChannel;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardOpenOption;
import java.util.Locale;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import vexor.Pointer;

/**
 * Java memory as the calls that write it see it: destinations Java keeps read-only, tables
 * whose elements hold Java memory, and several host scalars in one array, which a checking VM
 * (this run's -Xcheck:jni) lends as copies.
 */
class HostMemoryTest {
    private static final int LBE = VexorLinalg.LINALG_BINDING_ERROR;
    private final Pointer device = new Pointer();

    @BeforeEach
    void start() {
        assertEquals(0, VexorLinalg.cublasInit());
        assertEquals(0, VexorLinalg.cublasAlloc(16, 4, device));
        assertEquals(0, VexorLinalg.cublasSetVector(4, 4, Pointer.to(new float[] {1, 2, 3, 4}), 1, device, 1));
    }

    @AfterEach
    void stop() {
        assertEquals(0, VexorLinalg.cublasFree(device));
        assertEquals(0, VexorLinalg.cublasGetError());
    }

    @Test
    void readOnlyDestinationsAreRefusedAndReadOnlySourcesServe(@TempDir Path dir) throws IOException {
        ByteBuffer direct = ByteBuffer.allocateDirect(16).order(ByteOrder.nativeOrder());
        ByteBuffer view = direct.asReadOnlyBuffer();
        assertEquals(LBE, VexorLinalg.cublasGetVector(4, 4, device, 1, Pointer.to(view), 1));
        assertEquals(LBE, VexorLinalg.cublasGetMatrix(2, 2, 4, device, 2, Pointer.to(view), 2));
        assertArrayEquals(new byte[16], bytes(direct));

        // A file mapped read-only: writing it would fault the process.
        Path file = dir.resolve("mapped");
        Files.write(file, new byte[16]);
        try (FileChannel channel = FileChannel.open(file, StandardOpenOption.READ)) {
            MappedByteBuffer mapped = channel.map(FileChannel.MapMode.READ_ONLY, 0, 16);
            assertEquals(LBE, VexorLinalg.cublasGetMatrix(2, 2, 4, device, 2, Pointer.to(mapped), 2));
            assertEquals(LBE, VexorLinalg.cublasGetVector(4, 4, device, 1, Pointer.to(mapped), 1));
            float[] scalar = {3};
            VexorLinalg.cublasSrotg(Pointer.to(scalar), Pointer.to(mapped), Pointer.to(new float[1]),
                    Pointer.to(new float[1]));
            assertEquals(LBE, VexorLinalg.cublasGetError());
            assertArrayEquals(new float[] {3}, scalar);
            // As a source it serves.
            assertEquals(0, VexorLinalg.cublasSetVector(4, 4, Pointer.to(mapped), 1, device, 1));
        }
        assertArrayEquals(new byte[16], Files.readAllBytes(file));
        float[] back = new float[4];
        assertEquals(0, VexorLinalg.cublasGetVector(4, 4, device, 1, Pointer.to(back), 1));
        assertArrayEquals(new float[4], back);
    }

    @Test
    void aTableElementThatHoldsJavaMemoryIsRefusedAndLeftAsItWas() {
        Pointer inner = Pointer.to(new float[] {0, 0, 0, 0, 5, 6, 0, 0}).withByteOffset(16);
        int size = Integer.parseInt(System.getProperty("sun.arch.data.model")) / 8;
        Pointer native0 = device.withByteOffset(4);
        IllegalArgumentException thrown = assertThrows(IllegalArgumentException.class,
                () -> VexorLinalg.cublasSetVector(2, size, Pointer.to(native0, inner), 1, device, 1));
        assertEquals("Element 1 of the pointer table holds a buffer or a table, not an address", thrown.getMessage());
        assertEquals(0, inner.getNativePointer());
        assertEquals(16, inner.getByteOffset());
        assertEquals(4, native0.getByteOffset());
        // Refused on a too-small destination too (a table of one entry gives 4 or 8 bytes).
        assertThrows(IllegalArgumentException.class,
                () -> VexorLinalg.cublasSetVector(1, 16, Pointer.to(inner), 1, device, 1));
        assertEquals(16, inner.getByteOffset());
        // Still the array's elements 4 and 5.
        assertEquals(0, VexorLinalg.cublasSetVector(2, 4, inner, 1, device, 1));
        assertArrayEquals(new float[] {5, 6, 3, 4}, DeviceMemory.floats(device, 4));
    }

    @Test
    void aTableOfNativeAddressesIsStillWrittenBack() {
        Pointer a = device.withByteOffset(8);
        int size = Integer.parseInt(System.getProperty("sun.arch.data.model")) / 8;
        assertEquals(0, VexorLinalg.cublasSetVector(1, size, Pointer.to(a), 1, device, 1));
        assertEquals(device.getNativePointer() + 8, a.getNativePointer());
        assertEquals(0, a.getByteOffset());
    }

    @Test
    void scalarsInOneArrayEachReceiveTheirResult() {
        float[] separate = rotationOf(new float[] {3}, new float[] {4}, new float[] {0}, new float[] {0});
        float[] together = {3, 4, 0, 0};
        Pointer base = Pointer.to(together);
        VexorLinalg.cublasSrotg(base, base.withByteOffset(4), base.withByteOffset(8), base.withByteOffset(12));
        assertEquals(0, VexorLinalg.cublasGetError());
        assertArrayEquals(separate, together);
        assertEquals(5, together[0], 1e-6);

        // The same through one heap buffer, with two scalars in another.
        FloatBuffer wrapped = FloatBuffer.wrap(new float[] {0, 3, 4});
        float[] other = {0, 0};
        VexorLinalg.cublasSrotg(Pointer.to(wrapped).withByteOffset(4), Pointer.to(wrapped).withByteOffset(8),
                Pointer.to(other), Pointer.to(other).withByteOffset(4));
        assertEquals(0, VexorLinalg.cublasGetError());
        assertArrayEquals(separate, new float[] {wrapped.get(1), wrapped.get(2), other[0], other[1]});
    }

    // Scalars in one table of Pointers (16 bytes on either width) likewise: the table is built
    // once, and what the library wrote through each parameter is written back.
    @Test
    void scalarsInOneTableEachReceiveTheirResult() {
        float[] separate = rotationOf(new float[] {3}, new float[] {4}, new float[] {0}, new float[] {0});
        int size = Integer.parseInt(System.getProperty("sun.arch.data.model")) / 8;
        Pointer[] elements = new Pointer[16 / size];
        for (int i = 0; i < elements.length; ++i) elements[i] = new Pointer();
        Pointer table = Pointer.to(elements);
        assertEquals(0, VexorLinalg.cublasSetVector(4, 4, Pointer.to(new float[] {3, 4, 0, 0}), 1, device, 1));
        assertEquals(0, VexorLinalg.cublasGetVector(4, 4, device, 1, table, 1));
        VexorLinalg.cublasSrotg(table, table.withByteOffset(4), table.withByteOffset(8), table.withByteOffset(12));
        assertEquals(0, VexorLinalg.cublasGetError());
        assertEquals(0, VexorLinalg.cublasSetVector(4, 4, Pointer.to(elements), 1, device, 1));
        assertArrayEquals(separate, DeviceMemory.floats(device, 4));
    }

    @Test
    void aTooShortLaterScalarIsRefusedBeforeAnyArrayIsHeld() {
        float[] first = {3};
        VexorLinalg.cublasSrotg(Pointer.to(first), Pointer.to(new float[0]), Pointer.to(new float[1]),
                Pointer.to(new float[1]));
        assertEquals(LBE, VexorLinalg.cublasGetError());
        assertArrayEquals(new float[] {3}, first);
    }

    // A JNI call made while an array is held draws a warning from -Xcheck:jni, which a JVM of
    // its own shows whatever this run does with the VM's messages.
    @Test
    void noRefusalMakesAJniCallWhileAnArrayIsHeld() throws Exception {
        String java = ProcessHandle.current().info().command().orElseThrow();
        String classPath = location(Refusals.class) + File.pathSeparator + location(VexorLinalg.class);
        ProcessBuilder builder = new ProcessBuilder(java, "-Xcheck:jni", "-Xmx32m", "-cp", classPath,
                "-Djava.library.path=" + System.getProperty("java.library.path"), Refusals.class.getName());
        builder.environment().remove("JAVA_TOOL_OPTIONS");
        Process jvm = builder.redirectErrorStream(true).start();
        String output = new String(jvm.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        assertEquals(0, jvm.waitFor(), output);
        assertTrue(output.contains("refusals " + LBE + " " + LBE + " " + LBE), output);
        assertFalse(output.toLowerCase(Locale.ROOT).contains("warning"), output);
    }

    /** Calls refused after a first host scalar was found usable. */
    static final class Refusals {
        public static void main(String[] args) {
            VexorLinalg.cublasInit();
            VexorLinalg.setLogLevel(0);
            VexorLinalg.cublasSrotg(Pointer.to(new float[] {3}), Pointer.to(new float[0]),
                    Pointer.to(new float[1]), Pointer.to(new float[1]));
            int tooShort = VexorLinalg.cublasGetError();
            VexorLinalg.cublasDrotg(Pointer.to(new double[] {3}), Pointer.to(new double[1]),
                    Pointer.to(new byte[4]), Pointer.to(new double[1]));
            int tooShortDouble = VexorLinalg.cublasGetError();
            VexorLinalg.cublasSrotg(Pointer.to(new float[] {3}), Pointer.to(new float[] {4}),
                    Pointer.to(ByteBuffer.allocateDirect(4).asReadOnlyBuffer()), Pointer.to(new float[1]));
            int readOnly = VexorLinalg.cublasGetError();
            System.out.println("refusals " + tooShort + " " + tooShortDouble + " " + readOnly);
            VexorLinalg.cublasShutdown();
        }
    }

    private static String location(Class<?> type) throws Exception {
        return Path.of(type.getProtectionDomain().getCodeSource().getLocation().toURI()).toString();
    }

    private static float[] rotationOf(float[] a, float[] b, float[] c, float[] s) {
        VexorLinalg.cublasSrotg(Pointer.to(a), Pointer.to(b), Pointer.to(c), Pointer.to(s));
        assertEquals(0, VexorLinalg.cublasGetError());
        assertNotEquals(0, c[0]);
        return new float[] {a[0], b[0], c[0], s[0]};
    }

    private static byte[] bytes(ByteBuffer buffer) {
        byte[] values = new byte[buffer.capacity()];
        buffer.duplicate().clear().get(values);
        return values;
    }
}
