// Plain, multi-row and segmented scans: one kernel on the blocked two-pass skeleton, made
// backward by reversed iterators and segmented by a head-flag policy.
#include "parallel.h"
#include "primitives.h"
#include "types.h"

namespace vexor::cudpp {
namespace {

struct NoHeads {
    bool operator()(size_t) const { return false; }
};

// Element k (in traversal order) starts a segment when its flag is set.
struct ForwardHeads {
    const unsigned* flags;
    bool operator()(size_t k) const { return flags[k] != 0; }
};

// Traversing from the end, element k starts a new run when the element after it in memory
// is a segment head.
struct BackwardHeads {
    const unsigned* flags;
    size_t n;
    bool operator()(size_t k) const { return k > 0 && flags[n - k] != 0; }
};

// What a block contributes to the blocks after it: its fold since its last head, and
// whether it has a head (which cuts off everything before it).
template <typename T>
struct Partial {
    T value;
    bool head;
};

template <typename Op, typename T, typename Out, typename In, typename Heads>
void scanKernel(Out out, In in, size_t n, bool inclusive, Heads heads) {
    constexpr T identity = Op::template identity<T>();
    auto reduce = [&](size_t lo, size_t hi) {
        Partial<T> p{identity, false};
        for (size_t k = lo; k < hi; ++k) {
            if (heads(k)) p = {identity, true};
            p.value = Op::apply(p.value, static_cast<T>(in[k]));
        }
        return p;
    };
    auto fold = [](Partial<T> carry, Partial<T> block) {
        return block.head ? block : Partial<T>{Op::apply(carry.value, block.value), carry.head};
    };
    auto finish = [&](size_t lo, size_t hi, Partial<T> carry) {
        T acc = carry.value;
        for (size_t k = lo; k < hi; ++k) {
            if (heads(k)) acc = identity;
            T x = in[k];
            if (inclusive) acc = Op::apply(acc, x);
            out[k] = acc;
            if (!inclusive) acc = Op::apply(acc, x);
        }
        return Partial<T>{acc, carry.head};
    };
    blockedTwoPass(n, Partial<T>{identity, false}, reduce, fold, finish);
}

template <typename Op, typename T>
void scanTyped(const ScanSpec& setup, T* out, const T* in, size_t n, const unsigned* flags) {
    inDirection(
        setup.backward, n,
        [&](auto o, auto i) {
            if (flags == nullptr)
                scanKernel<Op, T>(o, i, n, setup.inclusive, NoHeads{});
            else if (setup.backward)
                scanKernel<Op, T>(o, i, n, setup.inclusive, BackwardHeads{flags, n});
            else
                scanKernel<Op, T>(o, i, n, setup.inclusive, ForwardHeads{flags});
        },
        out, in);
}

}  // namespace

void scan(const ScanSpec& setup, void* out, const void* in, size_t n, const unsigned* headFlags) {
    visitDatatype(setup.datatype, [&](auto type) {
        using T = typename decltype(type)::type;
        visitOperator(setup.op, [&](auto op) {
            scanTyped<decltype(op)>(setup, static_cast<T*>(out), static_cast<const T*>(in), n, headFlags);
        });
    });
}

void multiScan(const ScanSpec& setup, void* out, const void* in, size_t n, size_t rows, size_t pitch) {
    size_t rowBytes = pitch * elementSize(setup.datatype);
    // Rows are independent; each row's scan splits further when it is long.
    parallelFor(rows, 1, [&](size_t first, size_t last) {
        for (size_t row = first; row != last; ++row)
            scan(setup, static_cast<char*>(out) + row * rowBytes,
                 static_cast<const char*>(in) + row * rowBytes, n);
    });
}

}  // namespace vexor::cudpp
