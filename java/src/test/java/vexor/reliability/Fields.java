package vexor.reliability;

import java.lang.reflect.Field;
import vexor.Pointer;
import vexor.vexorprimitives.CUDPPHandle;
import vexor.vexorspectral.cufftHandle;

/**
 * The private fields that the native libraries read and write, set directly: forged device
 * addresses and handles stand for what a mistaken program could hold (a table of pointers
 * filled from the device can hand any value to its Pointers through the public API).
 */
final class Fields {
    /** True on a 64-bit JVM; on the 32-bit target addresses and handles are 32 bits wide. */
    static final boolean WIDE = "64".equals(System.getProperty("sun.arch.data.model"));

    private static final Field NATIVE_POINTER = field(Pointer.class, "nativePointer");
    private static final Field BYTE_OFFSET = field(Pointer.class, "byteOffset");
    private static final Field PLAN = field(cufftHandle.class, "plan");
    private static final Field NATIVE_ID = field(CUDPPHandle.class, "nativeID");

    private Fields() {}

    private static Field field(Class<?> type, String name) {
        try {
            Field field = type.getDeclaredField(name);
            field.setAccessible(true);
            return field;
        } catch (NoSuchFieldException e) {
            throw new IllegalStateException(e);
        }
    }

    /** A Pointer holding the given native address and byte offset. */
    static Pointer pointer(long nativePointer, long byteOffset) {
        return with(with(new Pointer(), NATIVE_POINTER, nativePointer), BYTE_OFFSET, byteOffset);
    }

    /** The device address a Pointer designates, as the native side forms it. */
    static long address(Pointer p) {
        long sum = p.getNativePointer() + p.getByteOffset();
        return WIDE ? sum : (long) (int) sum;
    }

    static cufftHandle fftHandle(int plan) { return with(new cufftHandle(), PLAN, plan); }

    static CUDPPHandle cudppHandle(long nativeID) { return with(new CUDPPHandle(), NATIVE_ID, nativeID); }

    private static <T> T with(T object, Field field, Object value) {
        try {
            field.set(object, value);
            return object;
        } catch (IllegalAccessException e) {
            throw new IllegalStateException(e);
        }
    }

    /** The handle CUDPP receives from a nativeID: its low 32 bits on the 32-bit target. */
    static long cudppKey(long nativeID) { return WIDE ? nativeID : nativeID & 0xFFFFFFFFL; }
}
