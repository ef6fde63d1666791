// The kernels behind the public entry points. They take arguments that the entry points have
// already checked (handles, sizes, device ranges) and do the work.
#ifndef VEXOR_CUDPP_PRIMITIVES_H
#define VEXOR_CUDPP_PRIMITIVES_H

#include <cstddef>
#include <cstdint>

#include "cudpp.h"

namespace vexor::cudpp {

struct ScanSpec {
    CUDPPOperator op;
    CUDPPDatatype datatype;
    bool backward;
    bool inclusive;
};

// Prefix scan of n elements; out may equal in. With headFlags, a non-zero flag starts a new
// segment at its element (segments are the same in both directions; a backward scan runs
// from each segment's last element to its head).
void scan(const ScanSpec& setup, void* out, const void* in, size_t n, const unsigned* headFlags = nullptr);

// The scan on each of `rows` rows of n elements, row r starting pitch * r elements in.
void multiScan(const ScanSpec& setup, void* out, const void* in, size_t n, size_t rows, size_t pitch);

// Copies the elements whose flag is non-zero to out, in order (reversed when backward), and
// returns their count. out must not overlap the inputs.
size_t compact(CUDPPDatatype datatype, bool backward, void* out, const void* in, const unsigned* flags,
               size_t n);

// Stable LSD radix sort of n keys by their low keyBits bits, or of floats in float order
// (-0 before +0, NaNs beyond the infinities of their sign); values (may be null) move with
// their keys. The scratch arrays hold n elements each
// (valueScratch only with values).
void radixSort(uint32_t* keys, uint32_t* values, size_t n, unsigned keyBits, bool floatKeys,
               uint32_t* keyScratch, uint32_t* valueScratch);

// n words of the MD5 counter generator for a seed: block i of four words is the digest of
// the seed and i. Every call starts at block 0, so a seed always gives the same stream.
void md5Random(unsigned seed, uint32_t* out, size_t n);

}  // namespace vexor::cudpp

#endif
