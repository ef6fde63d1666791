// Parallel LSD radix sort with 8-bit digits: per-chunk digit histograms, one global offset
// table, then each chunk scatters its keys stably. Passes whose digit is the same for every
// key are skipped; only as many passes run as the key bits need.
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "parallel.h"
#include "primitives.h"

namespace vexor::cudpp {
namespace {

constexpr unsigned kDigitBits = 8;
constexpr size_t kBins = size_t(1) << kDigitBits;

using Histogram = std::array<size_t, kBins>;

struct Digit {
    unsigned shift;
    uint32_t mask;
    size_t operator()(uint32_t key) const { return (key >> shift) & mask; }
};

// Turns float bit patterns into unsigned ints of the same order (negatives reversed and
// below the positives), and back.
uint32_t floatToOrdered(uint32_t bits) { return bits ^ ((bits >> 31) != 0 ? 0xFFFFFFFFu : 0x80000000u); }
uint32_t orderedToFloat(uint32_t bits) { return bits ^ ((bits >> 31) != 0 ? 0x80000000u : 0xFFFFFFFFu); }

template <typename F>
void forEachElement(size_t n, F&& f) {
    Blocks blocks = blocksFor(n);
    forEachBlock(blocks, [&](size_t b) {
        for (size_t i = blocks.begin(b); i < blocks.end(b); ++i) f(i);
    });
}

template <typename T>
void parallelCopy(T* dst, const T* src, size_t n) {
    Blocks blocks = blocksFor(n);
    forEachBlock(blocks, [&](size_t b) {
        std::memcpy(dst + blocks.begin(b), src + blocks.begin(b),
                    (blocks.end(b) - blocks.begin(b)) * sizeof(T));
    });
}

class RadixPass {
public:
    explicit RadixPass(size_t n) : chunks_(blocksFor(n, size_t(1) << 16)), counts_(chunks_.count) {}

    // One stable pass by `digit` from src to dst; false (nothing moved) when every key has
    // the same digit.
    template <bool WithValues>
    bool run(const uint32_t* srcKeys, const uint32_t* srcValues, uint32_t* dstKeys, uint32_t* dstValues,
             Digit digit) {
        forEachBlock(chunks_, [&](size_t c) {
            Histogram& h = counts_[c];
            h.fill(0);
            for (size_t i = chunks_.begin(c); i < chunks_.end(c); ++i) ++h[digit(srcKeys[i])];
        });
        if (!toOffsets()) return false;
        forEachBlock(chunks_, [&](size_t c) {
            Histogram next = counts_[c];
            for (size_t i = chunks_.begin(c); i < chunks_.end(c); ++i) {
                uint32_t key = srcKeys[i];
                size_t at = next[digit(key)]++;
                // Keys in device memory that another thread rewrote since they were counted
                // could send this past the end: their order is lost anyway, the memory is not.
                if (at >= chunks_.n) continue;
                dstKeys[at] = key;
                if constexpr (WithValues) dstValues[at] = srcValues[i];
            }
        });
        return true;
    }

private:
    // Replaces the counts by each chunk's first destination for each digit: digits in order,
    // and within a digit the chunks in order, which keeps the pass stable.
    bool toOffsets() {
        size_t at = 0;
        for (size_t d = 0; d < kBins; ++d) {
            size_t before = at;
            for (Histogram& h : counts_) {
                size_t count = h[d];
                h[d] = at;
                at += count;
            }
            if (at - before == chunks_.n) return false;
        }
        return true;
    }

    Blocks chunks_;
    std::vector<Histogram> counts_;
};

template <bool WithValues>
void sortBits(RadixPass& pass, uint32_t* keys, uint32_t* values, size_t n, unsigned keyBits,
              uint32_t* keyScratch, uint32_t* valueScratch) {
    uint32_t *srcK = keys, *srcV = values, *dstK = keyScratch, *dstV = valueScratch;
    for (unsigned shift = 0; shift < keyBits; shift += kDigitBits) {
        unsigned width = std::min(kDigitBits, keyBits - shift);
        Digit digit{shift, static_cast<uint32_t>((uint64_t(1) << width) - 1)};
        if (pass.run<WithValues>(srcK, srcV, dstK, dstV, digit)) {
            std::swap(srcK, dstK);
            std::swap(srcV, dstV);
        }
    }
    if (srcK != keys) {
        parallelCopy(keys, srcK, n);
        if constexpr (WithValues) parallelCopy(values, srcV, n);
    }
}

}  // namespace

void radixSort(uint32_t* keys, uint32_t* values, size_t n, unsigned keyBits, bool floatKeys,
               uint32_t* keyScratch, uint32_t* valueScratch) {
    RadixPass pass(n);  // allocates before the keys are touched
    if (floatKeys) {
        keyBits = 32;
        forEachElement(n, [&](size_t i) { keys[i] = floatToOrdered(keys[i]); });
    }
    if (values != nullptr)
        sortBits<true>(pass, keys, values, n, keyBits, keyScratch, valueScratch);
    else
        sortBits<false>(pass, keys, values, n, keyBits, keyScratch, valueScratch);
    if (floatKeys) forEachElement(n, [&](size_t i) { keys[i] = orderedToFloat(keys[i]); });
}

}  // namespace vexor::cudpp
