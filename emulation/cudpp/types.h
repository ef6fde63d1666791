// Element types and scan operators of the primitives, chosen at run time from the codes of a
// configuration and turned into template arguments here, once.
#ifndef VEXOR_CUDPP_TYPES_H
#define VEXOR_CUDPP_TYPES_H

#include <cstddef>
#include <limits>
#include <type_traits>

#include "cudpp.h"

namespace vexor::cudpp {

template <typename T>
struct Type {
    using type = T;
};

// Calls f(Type<T>{}) with the C type of a datatype code; the code was validated earlier.
template <typename F>
decltype(auto) visitDatatype(CUDPPDatatype datatype, F&& f) {
    switch (datatype) {
        case CUDPP_CHAR:
            return f(Type<char>{});
        case CUDPP_UCHAR:
            return f(Type<unsigned char>{});
        case CUDPP_INT:
            return f(Type<int>{});
        case CUDPP_UINT:
            return f(Type<unsigned int>{});
        default:
            return f(Type<float>{});
    }
}

inline size_t elementSize(CUDPPDatatype datatype) {
    return visitDatatype(datatype, [](auto t) { return sizeof(typename decltype(t)::type); });
}

inline size_t elementAlignment(CUDPPDatatype datatype) {
    return visitDatatype(datatype, [](auto t) { return alignof(typename decltype(t)::type); });
}

// Integer sums and products wrap around, as on the device, instead of overflowing.
template <typename T>
T wrapAdd(T a, T b) {
    if constexpr (std::is_integral_v<T>) {
        using U = std::make_unsigned_t<T>;
        return static_cast<T>(static_cast<U>(a) + static_cast<U>(b));
    } else {
        return a + b;
    }
}

template <typename T>
T wrapMultiply(T a, T b) {
    if constexpr (std::is_integral_v<T>) {
        using U = std::make_unsigned_t<T>;
        return static_cast<T>(static_cast<U>(a) * static_cast<U>(b));
    } else {
        return a * b;
    }
}

struct AddOp {
    template <typename T>
    static T apply(T a, T b) {
        return wrapAdd(a, b);
    }
    template <typename T>
    static constexpr T identity() {
        return T(0);
    }
};

struct MultiplyOp {
    template <typename T>
    static T apply(T a, T b) {
        return wrapMultiply(a, b);
    }
    template <typename T>
    static constexpr T identity() {
        return T(1);
    }
};

struct MinOp {
    template <typename T>
    static T apply(T a, T b) {
        return b < a ? b : a;
    }
    template <typename T>
    static constexpr T identity() {
        return std::numeric_limits<T>::max();
    }
};

struct MaxOp {
    template <typename T>
    static T apply(T a, T b) {
        return a < b ? b : a;
    }
    template <typename T>
    static constexpr T identity() {
        return std::numeric_limits<T>::lowest();
    }
};

// Calls f(Op{}) for an operator code; the code was validated earlier.
template <typename F>
decltype(auto) visitOperator(CUDPPOperator op, F&& f) {
    switch (op) {
        case CUDPP_ADD:
            return f(AddOp{});
        case CUDPP_MULTIPLY:
            return f(MultiplyOp{});
        case CUDPP_MIN:
            return f(MinOp{});
        default:
            return f(MaxOp{});
    }
}

}  // namespace vexor::cudpp

#endif
