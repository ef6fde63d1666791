// The routine wrapper: the one course of every CUBLAS routine entry point, and the row macro
// that makes an entry point. A row names the routine and its Java parameters; the kind of
// each parameter follows from the routine's prototype (or from an explicit list where Java
// hands over arrays or host scalars), and the kind decides the JNI type, the null check, the
// trace item and the argument CUBLAS receives.
#ifndef VEXOR_ROUTINEWRAPPER_HPP
#define VEXOR_ROUTINEWRAPPER_HPP

#include <cublas.h>
#include <jni.h>

#include <array>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "ArrayAccess.hpp"
#include "HostMemory.hpp"
#include "Identifiers.hpp"
#include "JniCore.hpp"
#include "Logger.hpp"
#include "VexorLinalg.hpp"

namespace routine {

// Java arrays go back in two passes: the rotation parameter array before the scalar cells.
enum Pass { FIRST_PASS, SECOND_PASS };

// The host memory of a routine none of whose kinds lends any.
struct NoHostMemory {
    NoHostMemory(JNIEnv*, const char*, jint) {}
    bool lend() { return true; }
    void release() {}
};

// A kind's hooks, each a no-op unless the kind says otherwise. `Held` is what the wrapper
// keeps of the parameter between the steps; `Host` is the call's HostMemory, or NoHostMemory.
template <typename JavaType, typename HeldType>
struct KindBase {
    using Java = JavaType;
    using Held = HeldType;
    static constexpr bool checked = false;   // tested for null in step 1
    static constexpr bool lends = false;     // has host memory lent through the call's HostMemory
    static constexpr bool releases = false;  // has a Java array to give back
    template <typename Host>
    static bool resolve(JNIEnv*, Host&, Java, Held&, const char*) {
        return true;
    }
    static void read(JNIEnv*, Java, Held&) {}
    static bool obtain(JNIEnv*, Java, Held&) { return true; }
    static void release(JNIEnv*, Java, Held&, Pass, bool) {}
};

// ---- values passed as they are -------------------------------------------------------------

template <typename T>
struct Printed;
template <>
struct Printed<int> {
    static constexpr const char* item = "%d";
    using As = int;
};
template <>
struct Printed<float> {
    static constexpr const char* item = "%f";
    using As = double;  // widened for the trace only
};
template <>
struct Printed<double> {
    static constexpr const char* item = "%lf";
    using As = double;
};

// An int, float or double: the same value reaches CUBLAS.
template <typename T>
struct Number : KindBase<T, T> {
    static constexpr const char* item = Printed<T>::item;
    static T hold(T value) { return value; }
    static T native(T value) { return value; }
    static auto trace(T value, const char*) {
        return std::make_tuple(static_cast<typename Printed<T>::As>(value));
    }
};

// A Java char: CUBLAS receives its low 8 bits, and the trace prints the same character.
struct OptionChar : KindBase<jchar, char> {
    static constexpr const char* item = "%c";
    static char hold(jchar value) { return static_cast<char>(value & 0xFF); }
    static char native(char value) { return value; }
    static auto trace(char value, const char*) {
        return std::make_tuple(static_cast<int>(static_cast<unsigned char>(value)));
    }
};

// ---- objects -------------------------------------------------------------------------------

template <typename JavaType, typename HeldType>
struct ObjectKind : KindBase<JavaType, HeldType> {
    static constexpr bool checked = true;
    static HeldType hold(JavaType) { return HeldType{}; }
};

// A Pointer to device memory: its address (nativePointer + byteOffset), printed by name.
template <typename P>
struct DevicePointer : ObjectKind<jobject, P> {
    static constexpr const char* item = "'%s'";
    template <typename Host>
    static bool resolve(JNIEnv* env, Host&, jobject pointer, P& address, const char*) {
        address = static_cast<P>(getNativePointer(env, pointer));
        return true;
    }
    static P native(P address) { return address; }
    static auto trace(P, const char* name) { return std::make_tuple(name); }
};

template <typename C>
struct ComplexParts;
template <>
struct ComplexParts<cuComplex> {
    static constexpr const char* item = "[%f,%f]";
    static float part(JNIEnv* env, jobject value, jfieldID field) { return env->GetFloatField(value, field); }
    static jfieldID x() { return cuComplex_x; }
    static jfieldID y() { return cuComplex_y; }
};
template <>
struct ComplexParts<cuDoubleComplex> {
    static constexpr const char* item = "[%lf,%lf]";
    static double part(JNIEnv* env, jobject value, jfieldID field) {
        return env->GetDoubleField(value, field);
    }
    static jfieldID x() { return cuDoubleComplex_x; }
    static jfieldID y() { return cuDoubleComplex_y; }
};

// A cuComplex or cuDoubleComplex object, read after every address, real part first, and
// passed by value. A null one is refused like a null Pointer, so no field of it is read.
template <typename C>
struct Complex : ObjectKind<jobject, C> {
    static constexpr const char* item = ComplexParts<C>::item;
    static void read(JNIEnv* env, jobject object, C& value) {
        value.x = ComplexParts<C>::part(env, object, ComplexParts<C>::x());
        value.y = ComplexParts<C>::part(env, object, ComplexParts<C>::y());
    }
    static C native(const C& value) { return value; }
    static auto trace(const C& value, const char*) {
        return std::make_tuple(static_cast<double>(value.x), static_cast<double>(value.y));
    }
};

// A scalar of the rotation construction, where CUBLAS reads and writes host memory. A
// Pointer with a native address passes it as it is; one without (a Java array or buffer)
// has its memory lent through the call's HostMemory and given back with mode 0, so the
// results reach Java.
struct LentMemory {
    void* address = nullptr;
    const HostMemory* host = nullptr;  // set when lent
    std::size_t index = 0;
};

template <typename P>
struct LentScalar : ObjectKind<jobject, LentMemory> {
    static constexpr const char* item = "'%s'";
    static constexpr bool lends = true;

    static bool resolve(JNIEnv* env, HostMemory& host, jobject pointer, LentMemory& memory, const char* name) {
        if (env->GetLongField(pointer, Pointer_nativePointer) != 0) {
            memory.address = getNativePointer(env, pointer);
            return true;
        }
        memory.host = &host;
        memory.index = host.resolve(pointer, name, sizeof(std::remove_pointer_t<P>), HostAccess::WRITE);
        return !host.raised();
    }
    static P native(const LentMemory& memory) {
        return static_cast<P>(memory.host != nullptr ? memory.host->address(memory.index) : memory.address);
    }
    static auto trace(const LentMemory&, const char* name) { return std::make_tuple(name); }
};

// ---- Java arrays of the modified rotations -----------------------------------------------------

template <typename T>
struct JavaArray;
template <>
struct JavaArray<float> {
    using Type = jfloatArray;
    static bool obtain(JNIEnv* env, jfloatArray array, float*& elements, int length) {
        return getArrayElements(env, array, elements, length);
    }
    static void release(JNIEnv* env, jfloatArray array, float* elements, jint mode) {
        env->ReleaseFloatArrayElements(array, elements, mode);
    }
};
template <>
struct JavaArray<double> {
    using Type = jdoubleArray;
    static bool obtain(JNIEnv* env, jdoubleArray array, double*& elements, int length) {
        return getDoubleArrayElements(env, array, elements, length);
    }
    static void release(JNIEnv* env, jdoubleArray array, double* elements, jint mode) {
        env->ReleaseDoubleArrayElements(array, elements, mode);
    }
};

// A Java array of exactly `Length` elements, checked and obtained after the addresses and
// handed to CUBLAS as host memory; copied back after the call when CUBLAS writes it, and
// discarded when it only reads it or the call did not take place.
template <typename T, int Length, bool Written, Pass ReleasedIn>
struct ArrayKind : ObjectKind<typename JavaArray<T>::Type, T*> {
    using Array = typename JavaArray<T>::Type;
    static constexpr bool releases = true;
    // A refusal (logged by the checked access) is the binding's error, left pending.
    static bool obtain(JNIEnv* env, Array array, T*& elements) {
        if (JavaArray<T>::obtain(env, array, elements, Length)) return true;
        vexorLinalgStatus = LINALG_BINDING_ERROR;
        return false;
    }
    static void release(JNIEnv* env, Array array, T*& elements, Pass pass, bool succeeded) {
        if (pass != ReleasedIn || elements == nullptr) return;
        JavaArray<T>::release(env, array, elements, succeeded && Written ? 0 : JNI_ABORT);
        elements = nullptr;
    }
    static T* native(T* elements) { return elements; }
};

// The five parameters of a modified rotation, printed as one bracketed list of values.
template <typename T, bool Written>
struct RotationParameters : ArrayKind<T, 5, Written, FIRST_PASS> {
    static constexpr const char* item =
        std::is_same_v<T, float> ? "[%f, %f, %f, %f, %f]" : "[%lf, %lf, %lf, %lf, %lf]";
    static auto trace(const T* p, const char*) {
        return std::make_tuple(static_cast<double>(p[0]), static_cast<double>(p[1]),
                               static_cast<double>(p[2]), static_cast<double>(p[3]),
                               static_cast<double>(p[4]));
    }
};

// A one-element array through which CUBLAS reads and overwrites a scalar; printed by value.
template <typename T>
struct ScalarCell : ArrayKind<T, 1, true, SECOND_PASS> {
    static constexpr const char* item = Printed<T>::item;
    static auto trace(const T* cell, const char*) { return std::make_tuple(static_cast<double>(cell[0])); }
};

// A scalar passed by value from Java that CUBLAS reads through a pointer to the wrapper's copy.
template <typename T>
struct ScalarByAddress : KindBase<T, T> {
    static constexpr const char* item = Printed<T>::item;
    static T hold(T value) { return value; }
    static const T* native(const T& value) { return &value; }
    static auto trace(T value, const char*) { return std::make_tuple(static_cast<double>(value)); }
};

// ---- kinds from a prototype --------------------------------------------------------------------

template <typename... K>
struct Kinds {};

// A prototype type without a kind has no definition here, so its row does not compile.
template <typename T, template <typename> class PointerKind>
struct KindFor;
template <template <typename> class P>
struct KindFor<char, P> {
    using type = OptionChar;
};
template <template <typename> class P>
struct KindFor<int, P> {
    using type = Number<int>;
};
template <template <typename> class P>
struct KindFor<float, P> {
    using type = Number<float>;
};
template <template <typename> class P>
struct KindFor<double, P> {
    using type = Number<double>;
};
template <template <typename> class P>
struct KindFor<cuComplex, P> {
    using type = Complex<cuComplex>;
};
template <template <typename> class P>
struct KindFor<cuDoubleComplex, P> {
    using type = Complex<cuDoubleComplex>;
};
template <typename T, template <typename> class P>
struct KindFor<T*, P> {
    using type = P<T*>;
};

template <typename Fn, template <typename> class PointerKind>
struct Deduced;
template <typename R, typename... A, template <typename> class P>
struct Deduced<R(A...), P> {
    using type = Kinds<typename KindFor<A, P>::type...>;
};

// The kinds of a routine whose Pointers designate device memory.
template <typename Fn>
using KindsOf = typename Deduced<Fn, DevicePointer>::type;
// The kinds of a rotation construction, whose Pointers designate host scalars.
template <typename Fn>
using LentScalarKindsOf = typename Deduced<Fn, LentScalar>::type;

template <typename List, std::size_t I>
struct JavaParamOf;
template <typename... K, std::size_t I>
struct JavaParamOf<Kinds<K...>, I> {
    using type = typename std::tuple_element_t<I, std::tuple<K...>>::Java;
};
// The JNI type of the I-th Java parameter.
template <typename List, std::size_t I>
using JavaParam = typename JavaParamOf<List, I>::type;

template <typename Fn>
struct ResultOfFn;
template <typename R, typename... A>
struct ResultOfFn<R(A...)> {
    using type = R;
};
template <typename Fn>
using ResultOf = typename ResultOfFn<Fn>::type;

// ---- the trace format ----------------------------------------------------------------------------

constexpr std::size_t textLength(const char* text) {
    std::size_t n = 0;
    while (text[n] != '\0') ++n;
    return n;
}

// "Executing <routine>(<item>, <item>, ...)\n", made at compile time from the kinds' items.
template <typename... K, std::size_t N>
constexpr auto traceFormat(Kinds<K...>, const char (&routine)[N]) {
    constexpr const char* items[] = {K::item...};
    constexpr std::size_t itemsLength = (textLength(K::item) + ...) + 2 * (sizeof...(K) - 1);
    std::array<char, textLength("Executing ") + (N - 1) + 1 + itemsLength + 2 + 1> format{};
    std::size_t at = 0;
    auto append = [&format, &at](const char* text) {
        while (*text != '\0') format[at++] = *text++;
    };
    append("Executing ");
    append(routine);
    append("(");
    for (std::size_t i = 0; i < sizeof...(K); ++i) {
        if (i > 0) append(", ");
        append(items[i]);
    }
    append(")\n");
    return format;
}

// ---- the course ------------------------------------------------------------------------------------

// The test itself stays inline: routine calls are frequent and short, and the raise is rare.
template <typename K>
bool isNull([[maybe_unused]] JNIEnv* env, [[maybe_unused]] typename K::Java value,
            [[maybe_unused]] const char* name, [[maybe_unused]] const char* function) {
    if constexpr (K::checked) {
        return value == nullptr && isNullParameter(env, value, name, function);
    } else {
        return false;
    }
}

template <auto Routine, typename List>
struct Wrapper;

template <auto Routine, typename... K>
struct Wrapper<Routine, Kinds<K...>> {
    using Result = ResultOf<std::remove_pointer_t<decltype(Routine)>>;
    using Held = std::tuple<typename K::Held...>;
    using Host = std::conditional_t<(K::lends || ...), HostMemory, NoHostMemory>;
    static_assert((0 + ... + (K::lends ? 1 : 0)) <= HostMemory::kMaxParameters);

    static Result run(JNIEnv* env, const char* function, const char* format, const char* const* names,
                      typename K::Java... java) {
        return course(std::index_sequence_for<K...>{}, env, function, format, names, java...);
    }

private:
    template <std::size_t... I>
    static Result course(std::index_sequence<I...>, JNIEnv* env, const char* function, const char* format,
                         const char* const* names, typename K::Java... java) {
        // Step 1: the first null object, in parameter order, raises and ends the call.
        if ((isNull<K>(env, java, names[I], function) || ...)) return Result();
        Held held{K::hold(java)...};
        Host host(env, function, 0);
        // Step 2, the addresses in parameter order; step 3, the complex scalars after them;
        // then the Java arrays, and last the host memory of the lent scalars, whose holds
        // allow no JNI call after them.
        bool ready = (K::resolve(env, host, java, std::get<I>(held), names[I]) && ...);
        if (ready) {
            (K::read(env, java, std::get<I>(held)), ...);
            ready = (K::obtain(env, java, std::get<I>(held)) && ...);
            if (ready && !host.lend()) {
                vexorLinalgStatus = LINALG_BINDING_ERROR;
                ready = false;
            }
        }
        if (!ready) {
            giveBack(env, host, held, false, java...);
            return Result();
        }
        // Step 4: the values are gathered only when the line will be written.
        if (Logger::enabled(LEVEL_CALLS)) {
            std::apply([format](auto... values) { Logger::log(LEVEL_CALLS, format, values...); },
                       std::tuple_cat(K::trace(std::get<I>(held), names[I])...));
        }
        // Steps 5 and 6: one call, then the host memory and the arrays go back.
        if constexpr (std::is_void_v<Result>) {
            Routine(K::native(std::get<I>(held))...);
            giveBack(env, host, held, true, java...);
        } else {
            Result result = Routine(K::native(std::get<I>(held))...);
            giveBack(env, host, held, true, java...);
            return result;
        }
    }

    // Lent host memory first, since nothing else may run while it holds an array; the Java
    // arrays after it (their release may run with an exception pending).
    static void giveBack(JNIEnv* env, Host& host, Held& held, bool succeeded, typename K::Java... java) {
        host.release();
        giveBackIndexed(std::index_sequence_for<K...>{}, env, held, succeeded, java...);
    }
    template <std::size_t... I>
    static void giveBackIndexed(std::index_sequence<I...>, [[maybe_unused]] JNIEnv* env,
                                [[maybe_unused]] Held& held, [[maybe_unused]] bool succeeded,
                                [[maybe_unused]] typename K::Java... java) {
        if constexpr ((K::releases || ...)) {
            (K::release(env, java, std::get<I>(held), FIRST_PASS, succeeded), ...);
            (K::release(env, java, std::get<I>(held), SECOND_PASS, succeeded), ...);
        }
    }
};

}  // namespace routine

// ---- rows ------------------------------------------------------------------------------------------

#define VEXOR_CAT_(a, b) a##b
#define VEXOR_CAT(a, b) VEXOR_CAT_(a, b)
#define VEXOR_COUNT_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, n, ...) n
#define VEXOR_COUNT(...) VEXOR_COUNT_(__VA_ARGS__, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0)

// VEXOR_EACH(M, K, a, b, ...) is M(K, 0, a), M(K, 0 + 1, b), ...
#define VEXOR_EACH(M, K, ...) VEXOR_CAT(VEXOR_EACH_, VEXOR_COUNT(__VA_ARGS__))(M, K, 0, __VA_ARGS__)
#define VEXOR_EACH_1(M, K, I, a) M(K, I, a)
#define VEXOR_EACH_2(M, K, I, a, ...) M(K, I, a), VEXOR_EACH_1(M, K, I + 1, __VA_ARGS__)
#define VEXOR_EACH_3(M, K, I, a, ...) M(K, I, a), VEXOR_EACH_2(M, K, I + 1, __VA_ARGS__)
#define VEXOR_EACH_4(M, K, I, a, ...) M(K, I, a), VEXOR_EACH_3(M, K, I + 1, __VA_ARGS__)
#define VEXOR_EACH_5(M, K, I, a, ...) M(K, I, a), VEXOR_EACH_4(M, K, I + 1, __VA_ARGS__)
#define VEXOR_EACH_6(M, K, I, a, ...) M(K, I, a), VEXOR_EACH_5(M, K, I + 1, __VA_ARGS__)
#define VEXOR_EACH_7(M, K, I, a, ...) M(K, I, a), VEXOR_EACH_6(M, K, I + 1, __VA_ARGS__)
#define VEXOR_EACH_8(M, K, I, a, ...) M(K, I, a), VEXOR_EACH_7(M, K, I + 1, __VA_ARGS__)
#define VEXOR_EACH_9(M, K, I, a, ...) M(K, I, a), VEXOR_EACH_8(M, K, I + 1, __VA_ARGS__)
#define VEXOR_EACH_10(M, K, I, a, ...) M(K, I, a), VEXOR_EACH_9(M, K, I + 1, __VA_ARGS__)
#define VEXOR_EACH_11(M, K, I, a, ...) M(K, I, a), VEXOR_EACH_10(M, K, I + 1, __VA_ARGS__)
#define VEXOR_EACH_12(M, K, I, a, ...) M(K, I, a), VEXOR_EACH_11(M, K, I + 1, __VA_ARGS__)
#define VEXOR_EACH_13(M, K, I, a, ...) M(K, I, a), VEXOR_EACH_12(M, K, I + 1, __VA_ARGS__)
#define VEXOR_EACH_14(M, K, I, a, ...) M(K, I, a), VEXOR_EACH_13(M, K, I + 1, __VA_ARGS__)
#define VEXOR_EACH_15(M, K, I, a, ...) M(K, I, a), VEXOR_EACH_14(M, K, I + 1, __VA_ARGS__)
#define VEXOR_EACH_16(M, K, I, a, ...) M(K, I, a), VEXOR_EACH_15(M, K, I + 1, __VA_ARGS__)

#define VEXOR_DECLARE_PARAM(K, I, name) ::routine::JavaParam<K, I> name
#define VEXOR_PARAM_NAME(K, I, name) #name
#define VEXOR_PASS_PARAM(K, I, name) name

// The entry point Java_vexor_vexorlinalg_VexorLinalg_<routine>Native with the given kinds and
// Java parameter names (the names are printed in null messages and trace lines). Its JNI
// parameter types come from the kinds, so the javac -h declaration checks the row.
#define VEXOR_ROUTINE_WITH_KINDS(routine_, kinds, ...)                                                      \
    JNIEXPORT ::routine::ResultOf<decltype(routine_)> JNICALL                                               \
        Java_vexor_vexorlinalg_VexorLinalg_##routine_##Native(                                              \
            JNIEnv* env, jclass, VEXOR_EACH(VEXOR_DECLARE_PARAM, kinds, __VA_ARGS__)) {                     \
        static constexpr auto format = ::routine::traceFormat(kinds{}, #routine_);                          \
        static constexpr const char* names[] = {VEXOR_EACH(VEXOR_PARAM_NAME, kinds, __VA_ARGS__)};          \
        return ::routine::Wrapper<&routine_, kinds>::run(env, #routine_, format.data(), names,              \
                                                         VEXOR_EACH(VEXOR_PASS_PARAM, kinds, __VA_ARGS__)); \
    }

// A routine whose parameters all take the kinds their prototype types give them.
#define VEXOR_ROUTINE(routine_, ...) \
    VEXOR_ROUTINE_WITH_KINDS(routine_, ::routine::KindsOf<decltype(routine_)>, __VA_ARGS__)

#endif
