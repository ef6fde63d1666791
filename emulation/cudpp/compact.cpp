// Stream compaction on the blocked two-pass skeleton: count the kept elements of each block,
// then let each block copy its kept elements from its offset on.
#include <functional>

#include "parallel.h"
#include "primitives.h"
#include "types.h"

namespace vexor::cudpp {
namespace {

template <typename T, typename In, typename Flags>
size_t compactKernel(T* out, In in, Flags flags, size_t n) {
    auto count = [&](size_t lo, size_t hi) {
        size_t kept = 0;
        for (size_t k = lo; k < hi; ++k) kept += flags[k] != 0;
        return kept;
    };
    auto copy = [&](size_t lo, size_t hi, size_t at) {
        for (size_t k = lo; k < hi; ++k)
            if (flags[k] != 0) out[at++] = in[k];
        return at;
    };
    return blockedTwoPass(n, size_t(0), count, std::plus<size_t>{}, copy);
}

}  // namespace

size_t compact(CUDPPDatatype datatype, bool backward, void* out, const void* in, const unsigned* flags,
               size_t n) {
    return visitDatatype(datatype, [&](auto type) {
        using T = typename decltype(type)::type;
        return inDirection(
            backward, n, [&](auto i, auto f) { return compactKernel(static_cast<T*>(out), i, f, n); },
            static_cast<const T*>(in), flags);
    });
}

}  // namespace vexor::cudpp
