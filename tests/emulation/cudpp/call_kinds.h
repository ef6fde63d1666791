// Every kind of call of the primitives stand-in, on n elements, as a table: how to make its
// handle, the device buffers it works on, and the call on them. For the tests that put each
// kind through the same ordeal.
#ifndef VEXOR_TESTS_CUDPP_CALL_KINDS_H
#define VEXOR_TESTS_CUDPP_CALL_KINDS_H

#include <functional>

#include "cudpp_test_support.h"

namespace cudpptest {

// One kind of call: how to make and destroy its handle, the sizes of its device buffers, and
// the call on them (buffers in the order of that list).
struct Kind {
    const char* name;
    std::function<CUDPPHandle()> make;
    std::function<CUDPPResult(CUDPPHandle)> destroy;
    std::vector<size_t> bytes;
    std::function<CUDPPResult(CUDPPHandle, void* const* d)> call;
};

template <typename T>
T* as(void* p) {
    return static_cast<T*>(p);
}

inline std::function<CUDPPHandle()> planOf(int algorithm, int datatype, unsigned options, size_t n,
                                           size_t rows = 1, size_t pitch = 0) {
    return [=] {
        CUDPPHandle h = CUDPP_INVALID_HANDLE;
        EXPECT_EQ(cudppPlan(&h, configuration(algorithm, CUDPP_ADD, datatype, options), n, rows, pitch),
                  CUDPP_SUCCESS);
        return h;
    };
}

// `rows` rows of two values each, UINT.
inline CUDPPHandle sparseMatrix(size_t rows) {
    std::vector<unsigned> values(2 * rows, 3), starts(rows), columns(2 * rows);
    for (size_t r = 0; r < rows; ++r) {
        starts[r] = unsigned(2 * r);
        columns[2 * r] = unsigned(r * 7 % rows);
        columns[2 * r + 1] = unsigned((r * 13 + 1) % rows);
    }
    CUDPPHandle h = CUDPP_INVALID_HANDLE;
    EXPECT_EQ(cudppSparseMatrix(&h, configuration(CUDPP_SPMVMULT, CUDPP_ADD, CUDPP_UINT, 0), values.size(),
                                rows, values.data(), starts.data(), columns.data()),
              CUDPP_SUCCESS);
    return h;
}

// The kinds on n elements (a multiple of 4): the multi-scan on 4 rows of n / 4, the sparse
// matrix of n / 4 rows.
inline std::vector<Kind> kinds(size_t n) {
    const size_t rows = n / 4, words = n * sizeof(unsigned);
    const unsigned incl = CUDPP_OPTION_INCLUSIVE, keys = CUDPP_OPTION_KEYS_ONLY,
                   pairs = CUDPP_OPTION_KEY_VALUE_PAIRS;
    auto destroyPlan = [](CUDPPHandle h) { return cudppDestroyPlan(h); };
    return {
        {"scan",
         planOf(CUDPP_SCAN, CUDPP_UINT, incl, n),
         destroyPlan,
         {words, words},
         [=](CUDPPHandle h, void* const* d) { return cudppScan(h, d[0], d[1], n); }},
        {"segmented scan",
         planOf(CUDPP_SEGMENTED_SCAN, CUDPP_UINT, incl, n),
         destroyPlan,
         {words, words, words},
         [=](CUDPPHandle h, void* const* d) { return cudppSegmentedScan(h, d[0], d[1], as<unsigned>(d[2]), n); }},
        {"multi-scan",
         planOf(CUDPP_SCAN, CUDPP_UINT, incl, n, 4, rows),
         destroyPlan,
         {words, words},
         [=](CUDPPHandle h, void* const* d) { return cudppMultiScan(h, d[0], d[1], rows, 4); }},
        {"compact",
         planOf(CUDPP_COMPACT, CUDPP_UINT, 0, n),
         destroyPlan,
         {words, sizeof(size_t), words, words},
         [=](CUDPPHandle h, void* const* d) {
             return cudppCompact(h, d[0], as<size_t>(d[1]), d[2], as<unsigned>(d[3]), n);
         }},
        {"sort of keys",
         planOf(CUDPP_SORT_RADIX, CUDPP_UINT, keys, n),
         destroyPlan,
         {words},
         [=](CUDPPHandle h, void* const* d) { return cudppSort(h, d[0], nullptr, 32, n); }},
        {"sort of pairs",
         planOf(CUDPP_SORT_RADIX, CUDPP_UINT, pairs, n),
         destroyPlan,
         {words, words},
         [=](CUDPPHandle h, void* const* d) { return cudppSort(h, d[0], d[1], 32, n); }},
        {"sort of float pairs",
         planOf(CUDPP_SORT_RADIX, CUDPP_FLOAT, pairs, n),
         destroyPlan,
         {words, words},
         [=](CUDPPHandle h, void* const* d) { return cudppSort(h, d[0], d[1], 0, n); }},
        {"sparse matrix-vector product",
         [=] { return sparseMatrix(rows); },
         [](CUDPPHandle h) { return cudppDestroySparseMatrix(h); },
         {rows * sizeof(unsigned), rows * sizeof(unsigned)},
         [](CUDPPHandle h, void* const* d) { return cudppSparseMatrixVectorMultiply(h, d[0], d[1]); }},
        {"rand",
         planOf(CUDPP_RAND_MD5, CUDPP_UINT, 0, n),
         destroyPlan,
         {words},
         [=](CUDPPHandle h, void* const* d) { return cudppRand(h, d[0], n); }},
    };
}

// Device buffers of a kind's sizes, filled with random words (keys, flags and values alike).
class Buffers {
public:
    Buffers(const std::vector<size_t>& bytes, const std::vector<unsigned>& words) {
        for (size_t b : bytes) {
            void* p = vexorDevAlloc(b);
            EXPECT_NE(p, nullptr);
            if (p != nullptr) std::memcpy(p, words.data(), std::min(b, words.size() * sizeof(unsigned)));
            ptrs_.push_back(p);
            owned_.push_back(true);
        }
    }
    ~Buffers() {
        for (size_t i = 0; i < ptrs_.size(); ++i)
            if (owned_[i]) vexorDevFree(ptrs_[i]);
    }
    Buffers(const Buffers&) = delete;
    Buffers& operator=(const Buffers&) = delete;

    void* const* get() const { return ptrs_.data(); }

    // Leaves freeing buffer i to the caller; calls still get its address.
    void* disown(size_t i) {
        owned_[i] = false;
        return ptrs_[i];
    }

private:
    std::vector<void*> ptrs_;
    std::vector<bool> owned_;
};

}  // namespace cudpptest

#endif
