// Byte footprints of strided vectors and column-major matrices, shared by the bindings'
// host-memory checks and the stand-ins' device-range checks, and the overlap of two ranges.
#ifndef VEXOR_FOOTPRINT_HPP
#define VEXOR_FOOTPRINT_HPP

#include <stddef.h>
#include <stdint.h>

namespace vexor {

// Saturating arithmetic: a footprint that overflows is SIZE_MAX, which fits nowhere.
inline size_t saturate(bool overflowed, uint64_t value) {
    return overflowed || value > SIZE_MAX ? SIZE_MAX : static_cast<size_t>(value);
}

// Byte footprint of a strided vector of n elements (BLAS convention: the address designates
// the lowest element, whatever the sign of inc). 0 when n <= 0.
inline size_t vectorBytes(long long n, long long inc, long long elemSize) {
    if (n <= 0 || elemSize <= 0) return 0;
    uint64_t stride = inc < 0 ? 0ULL - static_cast<uint64_t>(inc) : static_cast<uint64_t>(inc);
    uint64_t span = 0, total = 0;
    bool overflowed = __builtin_mul_overflow(static_cast<uint64_t>(n) - 1, stride, &span) ||
                      __builtin_add_overflow(span, 1ULL, &span) ||
                      __builtin_mul_overflow(span, static_cast<uint64_t>(elemSize), &total);
    return saturate(overflowed, total);
}

// Byte footprint of a column-major rows x cols matrix with leading dimension ld.
inline size_t matrixBytes(long long rows, long long cols, long long ld, long long elemSize) {
    if (rows <= 0 || cols <= 0 || elemSize <= 0) return 0;
    if (ld < rows) ld = rows;
    uint64_t span = 0, total = 0;
    bool overflowed =
        __builtin_mul_overflow(static_cast<uint64_t>(cols) - 1, static_cast<uint64_t>(ld), &span) ||
        __builtin_add_overflow(span, static_cast<uint64_t>(rows), &span) ||
        __builtin_mul_overflow(span, static_cast<uint64_t>(elemSize), &total);
    return saturate(overflowed, total);
}

// Whether two byte ranges share a byte; an empty range shares none.
inline bool overlaps(const void* a, size_t aBytes, const void* b, size_t bBytes) {
    uintptr_t x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
    return aBytes > 0 && bBytes > 0 && x < y + bBytes && y < x + aBytes;
}

}  // namespace vexor

#endif
