package vexor;

import java.nio.Buffer;
import java.nio.ByteBuffer;
import java.nio.CharBuffer;
import java.nio.DoubleBuffer;
import java.nio.FloatBuffer;
import java.nio.IntBuffer;
import java.nio.LongBuffer;
import java.nio.ShortBuffer;
import java.util.Arrays;
import java.util.Objects;

/**
 * Memory as the native libraries see it: a native address (device or host memory) plus a
 * byte offset, a Java buffer, or an array of further pointers whose addresses form a table.
 *
 * <p>The native libraries read and write the fields directly; a pointer that has received a
 * device address from an allocation keeps it until the memory is freed through the same
 * library.
 */
public class Pointer {
    /** The native address, or 0 when this pointer designates a buffer or a table. */
    private long nativePointer;
    /** Bytes added to the start of the designated memory. */
    private long byteOffset;
    /** The Java buffer whose memory this pointer designates, or null. */
    private Buffer buffer;
    /** The pointers whose addresses form a table in host memory, or null. */
    private Pointer[] pointers;

    /** A pointer that designates nothing yet, to receive a device address. */
    public Pointer() {}

    /**
     * A copy of another pointer (same address, offset, buffer and table).
     *
     * @param other the pointer copied
     */
    protected Pointer(Pointer other) {
        this.nativePointer = other.nativePointer;
        this.byteOffset = other.byteOffset;
        this.buffer = other.buffer;
        this.pointers = other.pointers;
    }

    private Pointer(Buffer buffer) {
        this.buffer = Objects.requireNonNull(buffer, "buffer");
    }

    private Pointer(Pointer[] pointers) {
        this.pointers = Objects.requireNonNull(pointers, "pointers").clone();
        for (Pointer p : this.pointers) {
            Objects.requireNonNull(p, "element of pointers");
        }
    }

    /**
     * A pointer to a byte array, host memory that a call lends for its duration.
     *
     * @param values the array
     * @return a pointer to its element 0
     */
    public static Pointer to(byte[] values) { return new Pointer(ByteBuffer.wrap(values)); }

    /**
     * A pointer to a char array, host memory that a call lends for its duration.
     *
     * @param values the array
     * @return a pointer to its element 0
     */
    public static Pointer to(char[] values) { return new Pointer(CharBuffer.wrap(values)); }

    /**
     * A pointer to a short array, host memory that a call lends for its duration.
     *
     * @param values the array
     * @return a pointer to its element 0
     */
    public static Pointer to(short[] values) { return new Pointer(ShortBuffer.wrap(values)); }

    /**
     * A pointer to a int array, host memory that a call lends for its duration.
     *
     * @param values the array
     * @return a pointer to its element 0
     */
    public static Pointer to(int[] values) { return new Pointer(IntBuffer.wrap(values)); }

    /**
     * A pointer to a long array, host memory that a call lends for its duration.
     *
     * @param values the array
     * @return a pointer to its element 0
     */
    public static Pointer to(long[] values) { return new Pointer(LongBuffer.wrap(values)); }

    /**
     * A pointer to a float array, host memory that a call lends for its duration.
     *
     * @param values the array
     * @return a pointer to its element 0
     */
    public static Pointer to(float[] values) { return new Pointer(FloatBuffer.wrap(values)); }

    /**
     * A pointer to a double array, host memory that a call lends for its duration.
     *
     * @param values the array
     * @return a pointer to its element 0
     */
    public static Pointer to(double[] values) { return new Pointer(DoubleBuffer.wrap(values)); }

    /**
     * A pointer to a buffer's memory: a direct buffer's native memory, or the whole array
     * behind a heap buffer. The memory starts at the buffer's start (element 0 of its
     * array); the position plays no part, use {@link #withByteOffset} to move into it.
     *
     * @param buffer a direct buffer, or one backed by an array
     * @return a pointer to the buffer's memory
     */
    public static Pointer to(Buffer buffer) { return new Pointer(buffer); }

    /**
     * A pointer to a table, in host memory, of the addresses of the given pointers; a call
     * that writes the table stores the addresses back into them.
     *
     * @param pointers the pointers, none null
     * @return a pointer to the table
     */
    public static Pointer to(Pointer... pointers) { return new Pointer(pointers); }

    /**
     * A pointer to the same memory, moved by the given number of bytes.
     *
     * @param bytes bytes to add to the offset
     * @return a new pointer; this one is unchanged
     */
    public Pointer withByteOffset(long bytes) {
        Pointer result = new Pointer(this);
        result.byteOffset = this.byteOffset + bytes;
        return result;
    }

    /**
     * The native address held.
     *
     * @return the address, 0 for a buffer or a table
     */
    public long getNativePointer() { return nativePointer; }

    /**
     * The byte offset added to the designated memory.
     *
     * @return the offset in bytes
     */
    public long getByteOffset() { return byteOffset; }

    /**
     * The buffer designated.
     *
     * @return the buffer, or null
     */
    public Buffer getBuffer() { return buffer; }

    /**
     * The pointers of the table designated.
     *
     * @return a copy of the array, or null
     */
    public Pointer[] getPointers() { return pointers == null ? null : pointers.clone(); }

    @Override
    public String toString() {
        if (pointers != null) {
            return "Pointer[table=" + Arrays.toString(pointers) + ", byteOffset=" + byteOffset + "]";
        }
        if (buffer != null) {
            return "Pointer[buffer=" + buffer + ", byteOffset=" + byteOffset + "]";
        }
        return String.format("Pointer[nativePointer=0x%x, byteOffset=%d]", nativePointer, byteOffset);
    }

    @Override
    public boolean equals(Object o) {
        if (!(o instanceof Pointer)) return false;
        Pointer other = (Pointer) o;
        return nativePointer == other.nativePointer && byteOffset == other.byteOffset
                && buffer == other.buffer && pointers == other.pointers;
    }

    @Override
    public int hashCode() {
        return Long.hashCode(nativePointer) * 31 + Long.hashCode(byteOffset);
    }
}
