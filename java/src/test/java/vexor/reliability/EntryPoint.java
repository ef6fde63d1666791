package vexor.reliability;

import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.lang.reflect.Parameter;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.Set;
import vexor.Pointer;
import vexor.vexorlinalg.VexorLinalg;
import vexor.vexorprimitives.VexorPrimitives;
import vexor.vexorspectral.VexorSpectral;

/**
 * A public static method of a binding class, with what the campaign must know of each of its
 * parameters: the name the binding prints in a null message (the native method's, where the
 * public method forwards to one), whether a null raises, and whose memory a Pointer designates.
 * Every public static method is one, so entry points added later are covered as they come.
 */
final class EntryPoint {
    static final List<Class<?>> BINDINGS = List.of(VexorLinalg.class, VexorSpectral.class, VexorPrimitives.class);

    /** Whose memory a Pointer parameter designates. */
    enum Memory {
        /** Device memory, checked by the stand-in against the emulated heap: anything may go there. */
        DEVICE,
        /**
         * Host memory: Java memory, which the binding checks against its length, or device
         * memory, which the stand-in checks from a start inside an allocation. Any other native
         * address is used as given (nothing can check it), so the campaign passes none.
         */
        HOST
    }

    // The object parameters that the bindings pass on without a null test: the print helpers'
    // pointers and the sort's values; the FFT binding tests only its handles. Host memory: the
    // host side of the transfers, the sparse-matrix arrays and the rotation scalars.
    private static final Set<String> UNCHECKED = Set.of(
            "VexorLinalg.printMatrix.A", "VexorLinalg.printVector.x", "VexorPrimitives.cudppSort.d_values");
    private static final Set<String> HOST = Set.of(
            "VexorLinalg.cublasSetVector.x", "VexorLinalg.cublasGetVector.y",
            "VexorLinalg.cublasSetMatrix.A", "VexorLinalg.cublasGetMatrix.B",
            "VexorPrimitives.cudppSparseMatrix.A", "VexorPrimitives.cudppSparseMatrix.h_rowIndices",
            "VexorPrimitives.cudppSparseMatrix.h_indices");
    private static final Set<String> ROTATION_CONSTRUCTIONS = Set.of("cublasSrotg", "cublasDrotg", "cublasCrotg");

    static final class Param {
        final String name;
        final Class<?> type;
        final boolean checked;
        final Memory memory;

        Param(String name, Class<?> type, boolean checked, Memory memory) {
            this.name = name;
            this.type = type;
            this.checked = checked;
            this.memory = memory;
        }
    }

    final Class<?> binding;
    final Method method;
    final List<Param> params;

    private EntryPoint(Class<?> binding, Method method, List<Param> params) {
        this.binding = binding;
        this.method = method;
        this.params = params;
    }

    String name() { return method.getName(); }

    /** The bound library function, as the null messages name it. */
    String function() { return method.getName(); }

    String key() { return binding.getSimpleName() + "." + method.getName(); }

    boolean in(Class<?> type) { return binding == type; }

    boolean hasHostMemory() {
        return params.stream().anyMatch(p -> p.memory == Memory.HOST || p.type.isArray());
    }

    /** The first null parameter that raises, or null when the call raises nothing for nulls. */
    Param firstCheckedNull(Object[] args) {
        for (int i = 0; i < args.length; i++) {
            if (args[i] == null && params.get(i).checked) return params.get(i);
        }
        return null;
    }

    /** Every public static method of the three binding classes, in a fixed order. */
    static List<EntryPoint> all() {
        List<EntryPoint> all = new ArrayList<>();
        for (Class<?> binding : BINDINGS) {
            Arrays.stream(binding.getDeclaredMethods())
                    .filter(m -> Modifier.isPublic(m.getModifiers()) && Modifier.isStatic(m.getModifiers()))
                    .sorted(Comparator.comparing(Method::getName))
                    .forEach(m -> all.add(of(binding, m)));
        }
        return all;
    }

    private static EntryPoint of(Class<?> binding, Method method) {
        Parameter[] named = namedParameters(binding, method);
        List<Param> params = new ArrayList<>();
        for (Parameter p : named) {
            if (!p.isNamePresent()) {
                throw new IllegalStateException(method + " has no parameter names: the classes ahead of vexor.jar"
                        + " must be compiled with -parameters");
            }
            String key = binding.getSimpleName() + "." + method.getName() + "." + p.getName();
            boolean object = !p.getType().isPrimitive();
            boolean checked = object && !UNCHECKED.contains(key)
                    && !(binding == VexorSpectral.class && p.getType() == Pointer.class);
            boolean host = HOST.contains(key)
                    || ROTATION_CONSTRUCTIONS.contains(method.getName()) && p.getType() == Pointer.class;
            Memory memory = host ? Memory.HOST : Memory.DEVICE;
            params.add(new Param(p.getName(), p.getType(), checked, memory));
        }
        return new EntryPoint(binding, method, List.copyOf(params));
    }

    // The native method's parameters where the public method forwards to one of the same name
    // with the suffix Native: those are the names the binding prints.
    private static Parameter[] namedParameters(Class<?> binding, Method method) {
        try {
            return binding.getDeclaredMethod(method.getName() + "Native", method.getParameterTypes()).getParameters();
        } catch (NoSuchMethodException e) {
            return method.getParameters();
        }
    }
}
