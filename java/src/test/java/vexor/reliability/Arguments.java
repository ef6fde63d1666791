package vexor.reliability;

import java.nio.Buffer;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.CharBuffer;
import java.nio.DoubleBuffer;
import java.nio.FloatBuffer;
import java.nio.IntBuffer;
import java.nio.LongBuffer;
import java.nio.ShortBuffer;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.Random;
import vexor.Pointer;
import vexor.vexorlinalg.cuComplex;
import vexor.vexorlinalg.cuDoubleComplex;
import vexor.vexorprimitives.CUDPPAlgorithm;
import vexor.vexorprimitives.CUDPPConfiguration;
import vexor.vexorprimitives.CUDPPDatatype;
import vexor.vexorprimitives.CUDPPHandle;
import vexor.vexorprimitives.CUDPPOperator;
import vexor.vexorprimitives.CUDPPOption;
import vexor.vexorspectral.cufftHandle;

/**
 * Arguments for one call: mostly mistaken ones (nulls, Pointers that hold nothing, freed,
 * foreign or misaligned addresses, offsets past an allocation's end, zero, negative and huge
 * sizes, unknown option characters, kinds, configurations and handles, arrays of the wrong
 * length), some right, so that calls also get past the first check. Every object is new for
 * the call (a copy where it names something the campaign holds), since a call may write into
 * it. Host memory gets Java memory or device memory, which can be checked; device memory
 * anything.
 */
final class Arguments {
    // Sizes, strides and leading dimensions: zero, negative, small, and large enough that
    // their products overflow 32 bits.
    private static final int[] INTS = {
        Integer.MIN_VALUE, -65536, -2, -1, 0, 0, 1, 1, 1, 2, 2, 3, 4, 5, 7, 8, 16, 17, 64, 65536, 1 << 20,
        Integer.MAX_VALUE,
    };
    private static final long[] LONGS = {
        Long.MIN_VALUE, -2, -1, 0, 0, 1, 1, 2, 3, 4, 7, 16, 64, 1000, 1L << 31, 1L << 32, (1L << 32) + 5, 1L << 40,
        Long.MAX_VALUE,
    };
    private static final char[] CHARS = {
        'N', 'T', 'C', 'n', 't', 'c', 'U', 'L', 'u', 'l', 'R', 'N', 'T', 'U', 'L', 'X', '\0', ' ', '\u0154',
        '\u014e', '\uffff',
    };
    private static final float[] FLOATS = {
        0f, 0f, 1f, 1f, -1f, 0.5f, 2f, 3f, -0.25f, Float.NaN, Float.POSITIVE_INFINITY, Float.NEGATIVE_INFINITY,
        Float.MAX_VALUE, Float.MIN_VALUE, 1e-30f,
    };
    private static final long[] FOREIGN = {
        1, 8, 0x1000, 0xdeadbeefL, -1, -64, Long.MIN_VALUE, Long.MAX_VALUE, 1L << 32, 1L << 47, 0x7f0000001000L,
    };
    private static final int[] ARRAY_LENGTHS = {0, 1, 1, 2, 3, 4, 5, 5, 6, 8, 16, 64, 256, 4096};
    private static final int[] DIRECT_BYTES = {0, 1, 4, 8, 16, 64, 256, 4096, 65536};

    private final Random random;
    private final Resources resources;
    private final List<ByteBuffer> direct = new ArrayList<>();
    /** The log levels setLogLevel receives. */
    private int[] levels = {0};

    Arguments(Random random, Resources resources) {
        this.random = random;
        this.resources = resources;
        for (int bytes : DIRECT_BYTES) direct.add(ByteBuffer.allocateDirect(bytes).order(ByteOrder.nativeOrder()));
    }

    void levels(int... levels) { this.levels = levels.clone(); }

    /** Arguments for the entry point, drawn again until the call's work stays bounded. */
    Object[] forCall(EntryPoint entry) {
        for (int attempt = 0; ; attempt++) {
            Object[] args = new Object[entry.params.size()];
            for (int i = 0; i < args.length; i++) args[i] = of(entry, entry.params.get(i));
            if (attempt > 1000 || bounded(entry, args)) return args;
        }
    }

    /** Arguments with every object present but the one at `absent`, which is null. */
    Object[] allBut(EntryPoint entry, int absent) {
        for (int attempt = 0; ; attempt++) {
            Object[] args = forCall(entry);
            boolean present = true;
            for (int i = 0; i < args.length; i++) {
                if (i != absent && args[i] == null && !entry.params.get(i).type.isPrimitive()) present = false;
            }
            args[absent] = null;
            if (present || attempt > 1000) return args;
        }
    }

    // Calls whose work the sizes alone would make large: FFT plans between 2^16 points and
    // sizes that every machine refuses (planning FFTW for them takes time and memory, the
    // size of a prime one as much as its buffers), print helpers with more rows than lines
    // worth printing, and vectors of many elements on a stride of 0, which level 1 takes and
    // walks element by element. Otherwise a device range can only be large inside a large
    // allocation, and the campaign keeps none. cublasFree never gets a stable allocation.
    private boolean bounded(EntryPoint entry, Object[] args) {
        String name = entry.name();
        int n = -1;
        boolean zeroStride = false;
        for (int i = 0; i < args.length; i++) {
            String p = entry.params.get(i).name;
            if (p.equals("n") && args[i] instanceof Integer) n = (Integer) args[i];
            if (p.startsWith("inc") && args[i] instanceof Integer && (Integer) args[i] == 0) zeroStride = true;
        }
        if (zeroStride && n > 1 << 16) return false;
        if (name.startsWith("cufftPlan")) {
            double points = 1;
            for (int i = 0; i < args.length; i++) {
                String p = entry.params.get(i).name;
                if (p.equals("nx") || p.equals("ny") || p.equals("nz") || p.equals("batch")) {
                    int size = (Integer) args[i];
                    if (size < 1) return true;
                    points *= size;
                }
            }
            return points <= 1 << 16 || points >= Math.pow(2, 44);
        }
        if (name.equals("printMatrix")) return (Integer) args[2] <= 65536;
        if (name.equals("cublasFree")) {
            return args[0] == null || !resources.isStableStart(Fields.address((Pointer) args[0]));
        }
        return true;
    }

    private Object of(EntryPoint entry, EntryPoint.Param param) {
        Class<?> type = param.type;
        if (entry.name().equals("setLogLevel")) return levels[random.nextInt(levels.length)];
        if (type == int.class) return pick(INTS);
        if (type == long.class) return LONGS[random.nextInt(LONGS.length)];
        if (type == char.class) return CHARS[random.nextInt(CHARS.length)];
        if (type == float.class) return FLOATS[random.nextInt(FLOATS.length)];
        if (type == double.class) return (double) FLOATS[random.nextInt(FLOATS.length)];
        if (oneIn(10)) return null;
        if (type == Pointer.class) return pointer(param.memory);
        if (type == float[].class) return floats(pickLength());
        if (type == double[].class) return doubles(pickLength());
        if (type == cuComplex.class) return new cuComplex(FLOATS[random.nextInt(FLOATS.length)], pickFloat());
        if (type == cuDoubleComplex.class) return new cuDoubleComplex(pickFloat(), pickFloat());
        if (type == cufftHandle.class) return fftHandle();
        if (type == CUDPPHandle.class) return cudppHandle();
        if (type == CUDPPConfiguration.class) return configuration();
        return fallback(type);
    }

    // A type the campaign does not know yet: an empty array or a new object, or null.
    private static Object fallback(Class<?> type) {
        if (type.isArray()) return java.lang.reflect.Array.newInstance(type.getComponentType(), 1);
        try {
            return type.getDeclaredConstructor().newInstance();
        } catch (ReflectiveOperationException e) {
            return null;
        }
    }

    // ---- Pointers -----------------------------------------------------------------------------

    private Pointer pointer(EntryPoint.Memory memory) {
        return memory == EntryPoint.Memory.HOST ? hostPointer() : devicePointer();
    }

    private Pointer devicePointer() {
        switch (random.nextInt(12)) {
            case 0:
                return new Pointer();
            case 1:
            case 2:
            case 3:
                return stableInRange(1);
            case 4:
            case 5:
                return stableOffEdge();
            case 6:
            case 7:
                return scratch();
            case 8:
                return freed();
            case 9:
                return Fields.pointer(pick(FOREIGN), random.nextBoolean() ? 0 : pick(FOREIGN));
            default:
                return javaMemory();
        }
    }

    // Java memory, which the binding checks against its length, or device memory, whose range
    // the stand-in checks when it starts inside an allocation (a native address elsewhere is
    // used as given, so the campaign makes none).
    private Pointer hostPointer() {
        switch (random.nextInt(9)) {
            case 0:
                return new Pointer();
            case 8:
                return oneIn(2) ? stableInRange(1) : scratch();
            case 1:
                return table();
            case 2:
                return directBuffer();
            case 3:
                return heapBuffer();
            default:
                return withOffset(arrayPointer(), pickLength() * 4L);
        }
    }

    // A stable allocation moved by an offset that leaves `room` bytes, aligned to 8.
    private Pointer stableInRange(long room) {
        Resources.Allocation a = stableWith(room);
        long limit = Math.max(0, a.bytes - room);
        return a.at(limit == 0 || random.nextBoolean() ? 0 : random.nextInt((int) (limit / 8) + 1) * 8L);
    }

    private Resources.Allocation stableWith(long room) {
        List<Resources.Allocation> fitting = new ArrayList<>();
        for (Resources.Allocation a : resources.stable) if (a.bytes >= room) fitting.add(a);
        return fitting.get(random.nextInt(fitting.size()));
    }

    // Past the end, before the start, misaligned, or so far that the sum wraps.
    private Pointer stableOffEdge() {
        Resources.Allocation a = resources.stable.get(random.nextInt(resources.stable.size()));
        long[] offsets = {
            a.bytes - 4, a.bytes, a.bytes + 4, a.bytes + 64, a.bytes + 4096, -4, -64, 1, 2, 3, 6, Long.MAX_VALUE,
            Long.MIN_VALUE, 1L << 32, -(1L << 32), -a.address,
        };
        return a.at(pick(offsets));
    }

    private Pointer scratch() {
        if (resources.scratch.isEmpty()) return stableInRange(1);
        List<Resources.Allocation> all = new ArrayList<>(resources.scratch.values());
        Resources.Allocation a = all.get(random.nextInt(all.size()));
        return a.at(random.nextBoolean() ? 0 : 4L * random.nextInt((int) Math.max(1, a.bytes / 4)));
    }

    private Pointer freed() {
        if (resources.freed.isEmpty()) return Fields.pointer(pick(FOREIGN), 0);
        return Fields.pointer(resources.freed.get(random.nextInt(resources.freed.size())), 0);
    }

    // Java memory where device memory belongs: a device address of 0 plus the offset.
    private Pointer javaMemory() {
        switch (random.nextInt(3)) {
            case 0:
                return arrayPointer();
            case 1:
                return directBuffer();
            default:
                return table();
        }
    }

    // A table of Pointers: copies, since the release writes each entry back into its element.
    private Pointer table() {
        Pointer[] elements = new Pointer[oneIn(8) ? 64 : random.nextInt(5)];
        for (int i = 0; i < elements.length; i++) elements[i] = devicePointer();
        return withOffset(Pointer.to(elements), 8L * random.nextInt(3));
    }

    private Pointer directBuffer() {
        ByteBuffer bytes = direct.get(random.nextInt(direct.size()));
        Buffer view;
        switch (random.nextInt(4)) {
            case 0:
                view = bytes.asFloatBuffer();
                break;
            case 1:
                view = bytes.asDoubleBuffer();
                break;
            case 2:
                view = bytes.asReadOnlyBuffer();
                break;
            default:
                view = bytes;
                break;
        }
        return withOffset(Pointer.to(view), 16L * random.nextInt(3));
    }

    // Heap buffers of each element type, some wrapping part of their array, some read-only.
    private Pointer heapBuffer() {
        int n = pickLength();
        Buffer buffer;
        switch (random.nextInt(8)) {
            case 0:
                buffer = ByteBuffer.wrap(new byte[n + 2], 1, n);
                break;
            case 1:
                buffer = CharBuffer.allocate(n);
                break;
            case 2:
                buffer = ShortBuffer.allocate(n);
                break;
            case 3:
                buffer = IntBuffer.wrap(new int[n]);
                break;
            case 4:
                buffer = LongBuffer.allocate(n);
                break;
            case 5:
                buffer = DoubleBuffer.wrap(doubles(n));
                break;
            case 6:
                buffer = FloatBuffer.wrap(floats(n)).asReadOnlyBuffer();
                break;
            default:
                buffer = FloatBuffer.wrap(floats(n));
                break;
        }
        return withOffset(Pointer.to(buffer), 4L * random.nextInt(3));
    }

    private Pointer withOffset(Pointer p, long inRange) {
        switch (random.nextInt(10)) {
            case 0:
                long[] wrong = {-4, -1, 1, inRange + 4, Long.MAX_VALUE, Long.MIN_VALUE, 1L << 32};
                return p.withByteOffset(pick(wrong));
            case 1:
                return p.withByteOffset(inRange);
            default:
                return p;
        }
    }

    private Pointer arrayPointer() {
        int n = pickLength();
        switch (random.nextInt(7)) {
            case 0:
                return Pointer.to(new byte[n]);
            case 1:
                return Pointer.to(new short[n]);
            case 2:
                return Pointer.to(randomInts(n, Integer.MAX_VALUE));
            case 3:
                return Pointer.to(new long[n]);
            case 4:
                return Pointer.to(new char[n]);
            case 5:
                return Pointer.to(doubles(n));
            default:
                return Pointer.to(floats(n));
        }
    }

    // ---- handles and configurations -------------------------------------------------------------

    private cufftHandle fftHandle() {
        switch (random.nextInt(8)) {
            case 0:
                return new cufftHandle();
            case 1:
            case 2:
            case 3:
            case 4:
                return Fields.fftHandle(pickKey(resources.fftPlans, random.nextInt(64)));
            case 5:
                return Fields.fftHandle(resources.fftDestroyed.isEmpty() ? -1
                        : resources.fftDestroyed.get(random.nextInt(resources.fftDestroyed.size())));
            default:
                return Fields.fftHandle(pick(new int[] {-1, 0, 1, 2, 3, 1000, Integer.MAX_VALUE, Integer.MIN_VALUE}));
        }
    }

    private CUDPPHandle cudppHandle() {
        switch (random.nextInt(10)) {
            case 0:
                return new CUDPPHandle();
            case 1:
            case 2:
            case 3:
                return Fields.cudppHandle(pickKey(resources.cudppPlans, (long) random.nextInt(64)));
            case 4:
            case 5:
                List<Long> matrices = new ArrayList<>(resources.sparseMatrices);
                return Fields.cudppHandle(matrices.isEmpty() ? 1 : matrices.get(random.nextInt(matrices.size())));
            case 6:
                return Fields.cudppHandle(resources.cudppDestroyed.isEmpty() ? 2
                        : resources.cudppDestroyed.get(random.nextInt(resources.cudppDestroyed.size())));
            case 7:
                // The high half of a live handle set: on 32-bit targets CUDPP sees the live one.
                return Fields.cudppHandle(pickKey(resources.cudppPlans, 1L) | (5L << 32));
            default:
                long[] unknown = {CUDPPHandle.INVALID_HANDLE, -1, 0xFFFFFFFFL, 1L << 32, 999};
                return Fields.cudppHandle(pick(unknown));
        }
    }

    private <K> K pickKey(Map<K, ?> live, K otherwise) {
        if (live.isEmpty() || oneIn(5)) return otherwise;
        List<K> keys = new ArrayList<>(live.keySet());
        return keys.get(random.nextInt(keys.size()));
    }

    // Configurations the stand-in serves, one of each algorithm or datatype family.
    static final CUDPPConfiguration[] SERVED = {
        new CUDPPConfiguration(CUDPPAlgorithm.CUDPP_SCAN, CUDPPOperator.CUDPP_ADD, CUDPPDatatype.CUDPP_FLOAT,
                CUDPPOption.CUDPP_OPTION_FORWARD | CUDPPOption.CUDPP_OPTION_EXCLUSIVE),
        new CUDPPConfiguration(CUDPPAlgorithm.CUDPP_SCAN, CUDPPOperator.CUDPP_MAX, CUDPPDatatype.CUDPP_INT,
                CUDPPOption.CUDPP_OPTION_BACKWARD | CUDPPOption.CUDPP_OPTION_INCLUSIVE),
        new CUDPPConfiguration(CUDPPAlgorithm.CUDPP_SEGMENTED_SCAN, CUDPPOperator.CUDPP_ADD, CUDPPDatatype.CUDPP_UINT,
                CUDPPOption.CUDPP_OPTION_INCLUSIVE),
        new CUDPPConfiguration(CUDPPAlgorithm.CUDPP_COMPACT, CUDPPOperator.CUDPP_ADD, CUDPPDatatype.CUDPP_CHAR,
                CUDPPOption.CUDPP_OPTION_FORWARD),
        new CUDPPConfiguration(CUDPPAlgorithm.CUDPP_SORT_RADIX, CUDPPOperator.CUDPP_ADD, CUDPPDatatype.CUDPP_UINT,
                CUDPPOption.CUDPP_OPTION_KEYS_ONLY),
        new CUDPPConfiguration(CUDPPAlgorithm.CUDPP_SORT_RADIX, CUDPPOperator.CUDPP_ADD, CUDPPDatatype.CUDPP_FLOAT,
                CUDPPOption.CUDPP_OPTION_KEY_VALUE_PAIRS),
        new CUDPPConfiguration(CUDPPAlgorithm.CUDPP_RAND_MD5, CUDPPOperator.CUDPP_ADD, CUDPPDatatype.CUDPP_UINT, 0),
        new CUDPPConfiguration(CUDPPAlgorithm.CUDPP_SPMVMULT, CUDPPOperator.CUDPP_ADD, CUDPPDatatype.CUDPP_FLOAT, 0),
        new CUDPPConfiguration(CUDPPAlgorithm.CUDPP_SPMVMULT, CUDPPOperator.CUDPP_ADD, CUDPPDatatype.CUDPP_UINT, 0),
    };

    private CUDPPConfiguration configuration() {
        if (random.nextBoolean()) {
            CUDPPConfiguration c = SERVED[random.nextInt(SERVED.length)];
            return new CUDPPConfiguration(c.algorithm, c.op, c.datatype, c.options);
        }
        int[] codes = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 0x7f, Integer.MIN_VALUE, Integer.MAX_VALUE};
        return new CUDPPConfiguration(pick(codes), pick(codes), pick(codes),
                random.nextBoolean() ? random.nextInt(0x80) : random.nextInt());
    }

    // ---- plain values -------------------------------------------------------------------------------

    private boolean oneIn(int n) { return random.nextInt(n) == 0; }

    private int pick(int[] values) { return values[random.nextInt(values.length)]; }

    private long pick(long[] values) { return values[random.nextInt(values.length)]; }

    private float pickFloat() { return FLOATS[random.nextInt(FLOATS.length)]; }

    private int pickLength() { return pick(ARRAY_LENGTHS); }

    private float[] floats(int n) {
        float[] values = new float[n];
        for (int i = 0; i < n; i++) values[i] = oneIn(8) ? pickFloat() : random.nextInt(9) - 4;
        return values;
    }

    private double[] doubles(int n) {
        double[] values = new double[n];
        for (int i = 0; i < n; i++) values[i] = oneIn(8) ? pickFloat() : random.nextInt(9) - 4;
        return values;
    }

    // Small values most of the time, so that row starts and columns can make a valid matrix.
    private int[] randomInts(int n, int bound) {
        int[] values = new int[n];
        for (int i = 0; i < n; i++) values[i] = oneIn(8) ? random.nextInt(bound) : random.nextInt(Math.max(1, n));
        return values;
    }
}
