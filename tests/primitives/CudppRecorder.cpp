/*
 * Defines CUDPP functions under their own names, so that a call is noted down before it is
 * answered. Each definition looks up the next one of the same name once, then hands it with the
 * arguments to a shared helper, which appends the call to a list and either returns the stub's
 * result or forwards. The two creating functions pass that result through one more step, which can
 * write a stubbed handle. The call list and the stub are global and unlocked, so tests must reset
 * them between runs and call from one thread at a time.
 */
#include "CudppRecorder.hpp"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace cudpprecorder {

// The list is built on first use, which avoids depending on the order in which globals are
// initialised. The reference is to the live list, so a reset also empties it for callers that kept
// the reference.
std::vector<Call>& calls() {
    static std::vector<Call> recorded;
    return recorded;
}

Stub& stub() {
    static Stub instance;
    return instance;
}

void reset() {
    calls().clear();
    // Assigning a fresh `Stub` restores all its defaults, including the handle settings that the
    // next test might not set.
    stub() = Stub{};
}

namespace {

// Sizes, handles and seeds; one overload, since size_t is unsigned int on a 32-bit target.
template <typename T, std::enable_if_t<std::is_unsigned_v<T>, int> = 0>
void put(std::vector<uint64_t>& words, T value) {
    words.push_back(value);
}
// Going through uint32_t stops sign extension: -3 is stored as 0xFFFFFFFD, not as
// 0xFFFFFFFFFFFFFFFD.
void put(std::vector<uint64_t>& words, int value) { words.push_back(static_cast<uint32_t>(value)); }
template <typename T>
void put(std::vector<uint64_t>& words, T* address) {
    words.push_back(reinterpret_cast<uintptr_t>(address));
}
// A configuration adds four words, so the arguments after it move three places further along than
// their parameter position.
void put(std::vector<uint64_t>& words, CUDPPConfiguration config) {
    words.push_back(static_cast<uint32_t>(config.algorithm));
    words.push_back(static_cast<uint32_t>(config.op));
    words.push_back(static_cast<uint32_t>(config.datatype));
    words.push_back(config.options);
}

// The stand-in's definition of the function this one shadows.
template <typename F>
F next(F, const char* name) {
    // RTLD_NEXT searches the objects loaded after this one, which skips the definition in this
    // file; a plain lookup by name could find that one again and recurse without end.
    void* found = dlsym(RTLD_NEXT, name);
    if (found == nullptr) {
        // Stops with the missing name, since calling through a null pointer would crash without
        // saying which function was absent.
        std::fprintf(stderr, "no %s behind the recorder\n", name);
        std::abort();
    }
    return reinterpret_cast<F>(found);
}

// The arguments are stored in order by the overload of `put` that fits their type, so a parameter
// of a new type needs an overload of its own.
template <typename F, typename... A>
CUDPPResult record(F real, const char* name, A... args) {
    Call call{name, {}};
    (put(call.words, args), ...);
    // The call is stored before it is answered, so it is on the list whatever the result.
    calls().push_back(call);
    if (stub().active) return stub().result;
    return real(args...);
}

// A stubbed creation writes the stub's handle, when it is to write one.
CUDPPResult created(CUDPPHandle* handle, CUDPPResult result) {
    // A forwarded call writes the handle itself, so this applies just while stubbing. The write
    // does not depend on the result, which lets a test combine an error with a handle.
    if (stub().active && stub().writesHandle) *handle = stub().handle;
    return result;
}

}  // namespace
}  // namespace cudpprecorder

using cudpprecorder::created;
using cudpprecorder::next;
using cudpprecorder::record;

extern "C" {

CUDPPResult cudppPlan(CUDPPHandle* planHandle, CUDPPConfiguration config, size_t n, size_t rows,
                      size_t rowPitch) {
    // The lookup runs on the first call, even a stubbed one, and its result is kept for later
    // calls.
    static auto real = next(&cudppPlan, "cudppPlan");
    // The inner call is an argument and so finishes first; the stub's handle is written after the
    // call was recorded.
    return created(planHandle, record(real, "cudppPlan", planHandle, config, n, rows, rowPitch));
}

CUDPPResult cudppDestroyPlan(CUDPPHandle plan) {
    static auto real = next(&cudppDestroyPlan, "cudppDestroyPlan");
    return record(real, "cudppDestroyPlan", plan);
}

CUDPPResult cudppScan(CUDPPHandle planHandle, void* d_out, const void* d_in, size_t numElements) {
    static auto real = next(&cudppScan, "cudppScan");
    return record(real, "cudppScan", planHandle, d_out, d_in, numElements);
}

CUDPPResult cudppMultiScan(CUDPPHandle planHandle, void* d_out, const void* d_in, size_t numElements,
                           size_t numRows) {
    static auto real = next(&cudppMultiScan, "cudppMultiScan");
    return record(real, "cudppMultiScan", planHandle, d_out, d_in, numElements, numRows);
}

CUDPPResult cudppSegmentedScan(CUDPPHandle planHandle, void* d_out, const void* d_idata,
                               const unsigned int* d_iflags, size_t numElements) {
    static auto real = next(&cudppSegmentedScan, "cudppSegmentedScan");
    return record(real, "cudppSegmentedScan", planHandle, d_out, d_idata, d_iflags, numElements);
}

CUDPPResult cudppCompact(CUDPPHandle planHandle, void* d_out, size_t* d_numValidElements, const void* d_in,
                         const unsigned int* d_isValid, size_t numElements) {
    static auto real = next(&cudppCompact, "cudppCompact");
    return record(real, "cudppCompact", planHandle, d_out, d_numValidElements, d_in, d_isValid, numElements);
}

CUDPPResult cudppSort(CUDPPHandle planHandle, void* d_keys, void* d_values, int keybits, size_t numElements) {
    static auto real = next(&cudppSort, "cudppSort");
    // `keybits` is the one signed argument among these functions and takes the `int` overload of
    // `put`.
    return record(real, "cudppSort", planHandle, d_keys, d_values, keybits, numElements);
}

CUDPPResult cudppSparseMatrix(CUDPPHandle* sparseMatrixHandle, CUDPPConfiguration config,
                              size_t numNonZeroElements, size_t numRows, const void* A,
                              const unsigned int* h_rowIndices, const unsigned int* h_indices) {
    static auto real = next(&cudppSparseMatrix, "cudppSparseMatrix");
    return created(sparseMatrixHandle, record(real, "cudppSparseMatrix", sparseMatrixHandle, config,
                                              numNonZeroElements, numRows, A, h_rowIndices, h_indices));
}

CUDPPResult cudppDestroySparseMatrix(CUDPPHandle sparseMatrixHandle) {
    static auto real = next(&cudppDestroySparseMatrix, "cudppDestroySparseMatrix");
    return record(real, "cudppDestroySparseMatrix", sparseMatrixHandle);
}

CUDPPResult cudppSparseMatrixVectorMultiply(CUDPPHandle sparseMatrixHandle, void* d_y, const void* d_x) {
    static auto real = next(&cudppSparseMatrixVectorMultiply, "cudppSparseMatrixVectorMultiply");
    return record(real, "cudppSparseMatrixVectorMultiply", sparseMatrixHandle, d_y, d_x);
}

CUDPPResult cudppRand(CUDPPHandle planHandle, void* d_out, size_t numElements) {
    static auto real = next(&cudppRand, "cudppRand");
    return record(real, "cudppRand", planHandle, d_out, numElements);
}

CUDPPResult cudppRandSeed(const CUDPPHandle planHandle, unsigned int seed) {
    static auto real = next(&cudppRandSeed, "cudppRandSeed");
    return record(real, "cudppRandSeed", planHandle, seed);
}

}  // extern "C"
