// The public entry points. Each one, in order: finds its plan, checks its sizes and every
// device range it will touch against the emulated heap, pinning the allocations that hold them
// until it returns (a concurrent free waits for the work), returns early on empty work, then
// runs its kernel. Nothing is touched when a check fails, and nothing thrown escapes. A plan or
// sparse matrix destroyed during a call lives until the call returns.
//
// Result codes beyond the interface's own rules:
// - a plan of another algorithm than the call needs: CUDPP_ERROR_ILLEGAL_CONFIGURATION;
// - a call larger than its plan (elements, rows), rows that would overlap (more elements
//   than the row pitch), keyBits outside 1..32 for unsigned keys, sort values overlapping the
//   keys, a device range outside the heap or not aligned to its element type, a sparse
//   matrix's host array that starts inside a device allocation and runs past its end, a null
//   out pointer for a new handle, memory exhausted, a plan or sparse matrix whose host memory
//   would not leave the process its reserve (host_room.h): CUDPP_ERROR_UNKNOWN.
// An input that overlaps the output (other than a scan in place) is read from a copy. A
// random-number plan's seed is 0 until cudppRandSeed sets it. The work runs on oneTBB's threads
// once all of them could be started, on the calling thread until then (see parallel.cpp).

// Exported with default visibility; everything else in the library stays hidden.
#pragma GCC visibility push(default)
#include "cudpp.h"
#pragma GCC visibility pop

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>

#include "handle_table.h"
#include "host_room.h"
#include "plan.h"
#include "primitives.h"
#include "sparse_matrix.h"
#include "types.h"
#include "vexor_devheap.h"

namespace vexor::cudpp {
namespace {

HandleTable& table() {
    static HandleTable* instance = new HandleTable;  // never destroyed: calls may come during exit
    return *instance;
}

template <typename F>
CUDPPResult guarded(F&& body) noexcept {
    try {
        return body();
    } catch (...) {  // memory exhausted, in the kernels or in TBB
        return CUDPP_ERROR_UNKNOWN;
    }
}

// Bytes of a run of `rows` rows of n elements, `pitch` elements apart; SIZE_MAX when that
// does not fit in size_t (no range is that long).
size_t footprint(size_t n, size_t elementSize, size_t rows = 1, size_t pitch = 0) {
    if (n == 0 || rows == 0) return 0;
    size_t elements = 0, bytes = 0;
    bool overflowed = __builtin_mul_overflow(rows - 1, pitch, &elements) ||
                      __builtin_add_overflow(elements, n, &elements) ||
                      __builtin_mul_overflow(elements, elementSize, &bytes);
    return overflowed ? SIZE_MAX : bytes;
}

using devheap::Pins;

struct DeviceRange {
    const void* ptr;
    size_t bytes;
    size_t alignment;
};

// Whether every range is aligned and inside one live allocation; pins those allocations.
bool onDevice(Pins& pins, std::initializer_list<DeviceRange> ranges) {
    for (const DeviceRange& r : ranges) {
        if (r.bytes == 0) continue;
        if (reinterpret_cast<uintptr_t>(r.ptr) % r.alignment != 0 || !pins.device(r.ptr, r.bytes))
            return false;
    }
    return true;
}

// An input of a parallel pass, read from a private copy when the pass's output overlaps it
// (a block could overwrite what another block has yet to read). The copy, like the host memory
// plans and matrices hold, leaves the process its reserve (host_room.h): copies made on many
// threads at once took the address space that oneTBB's workers were being started in, and a
// worker that could not start ended the process. Throws std::bad_alloc where it cannot.
class Input {
public:
    Input(const void* data, size_t bytes, const void* out, size_t outBytes) : data_(data) {
        if (!overlaps(data, bytes, out, outBytes)) return;
        copy_ = hostArray<unsigned char>(bytes);
        if (copy_ == nullptr) throw std::bad_alloc();
        std::memcpy(copy_.get(), data, bytes);
        data_ = copy_.get();
    }

    template <typename T>
    const T* as() const {
        return static_cast<const T*>(data_);
    }

private:
    const void* data_;
    std::unique_ptr<unsigned char[]> copy_;
};

// The plan that a handle names, for a call that needs `algorithm`.
CUDPPResult findPlan(CUDPPHandle handle, CUDPPAlgorithm algorithm, std::shared_ptr<Plan>& plan) {
    plan = table().find<Plan>(handle);
    if (plan == nullptr) return CUDPP_ERROR_INVALID_HANDLE;
    if (plan->algorithm != algorithm) return CUDPP_ERROR_ILLEGAL_CONFIGURATION;
    return CUDPP_SUCCESS;
}

// The plain and segmented scans; the plain one passes no flags.
CUDPPResult scanCall(CUDPPHandle handle, CUDPPAlgorithm algorithm, void* out, const void* in,
                     const unsigned* flags, size_t n) {
    std::shared_ptr<Plan> plan;
    if (CUDPPResult r = findPlan(handle, algorithm, plan); r != CUDPP_SUCCESS) return r;
    CUDPPDatatype type = plan->scan.datatype;
    size_t bytes = footprint(n, elementSize(type));
    size_t flagBytes = algorithm == CUDPP_SEGMENTED_SCAN ? footprint(n, sizeof(unsigned)) : 0;
    Pins pins;
    if (n > plan->maxElements || !onDevice(pins, {{out, bytes, elementAlignment(type)},
                                                  {in, bytes, elementAlignment(type)},
                                                  {flags, flagBytes, alignof(unsigned)}}))
        return CUDPP_ERROR_UNKNOWN;
    if (n == 0) return CUDPP_SUCCESS;
    Input data(in, in == out ? 0 : bytes, out, bytes);  // in place is fine, element by element
    Input heads(flags, flagBytes, out, bytes);
    scan(plan->scan, out, data.as<void>(), n, heads.as<unsigned>());
    return CUDPP_SUCCESS;
}

}  // namespace
}  // namespace vexor::cudpp

using namespace vexor::cudpp;

CUDPPResult cudppPlan(CUDPPHandle* planHandle, CUDPPConfiguration config, size_t n, size_t rows,
                      size_t rowPitch) {
    if (planHandle == nullptr) return CUDPP_ERROR_UNKNOWN;
    *planHandle = CUDPP_INVALID_HANDLE;
    return guarded([&] {
        std::shared_ptr<Plan> plan;
        CUDPPResult r = makePlan(config, n, rows, rowPitch, plan);
        if (r == CUDPP_SUCCESS) *planHandle = table().add(std::move(plan));
        return r;
    });
}

CUDPPResult cudppDestroyPlan(CUDPPHandle plan) {
    return guarded([&] { return table().remove<Plan>(plan) ? CUDPP_SUCCESS : CUDPP_ERROR_INVALID_HANDLE; });
}

CUDPPResult cudppScan(CUDPPHandle planHandle, void* d_out, const void* d_in, size_t numElements) {
    return guarded([&] { return scanCall(planHandle, CUDPP_SCAN, d_out, d_in, nullptr, numElements); });
}

CUDPPResult cudppSegmentedScan(CUDPPHandle planHandle, void* d_out, const void* d_idata,
                               const unsigned int* d_iflags, size_t numElements) {
    return guarded(
        [&] { return scanCall(planHandle, CUDPP_SEGMENTED_SCAN, d_out, d_idata, d_iflags, numElements); });
}

CUDPPResult cudppMultiScan(CUDPPHandle planHandle, void* d_out, const void* d_in, size_t numElements,
                           size_t numRows) {
    return guarded([&] {
        std::shared_ptr<Plan> plan;
        if (CUDPPResult r = findPlan(planHandle, CUDPP_SCAN, plan); r != CUDPP_SUCCESS) return r;
        CUDPPDatatype type = plan->scan.datatype;
        size_t bytes = footprint(numElements, elementSize(type), numRows, plan->rowPitch);
        Pins pins;
        if (numElements > plan->maxElements || numRows > plan->rows ||
            (numRows > 1 && numElements > plan->rowPitch) ||
            !onDevice(pins, {{d_out, bytes, elementAlignment(type)}, {d_in, bytes, elementAlignment(type)}}))
            return CUDPP_ERROR_UNKNOWN;
        if (bytes == 0) return CUDPP_SUCCESS;
        Input data(d_in, d_in == d_out ? 0 : bytes, d_out, bytes);
        multiScan(plan->scan, d_out, data.as<void>(), numElements, numRows, plan->rowPitch);
        return CUDPP_SUCCESS;
    });
}

CUDPPResult cudppCompact(CUDPPHandle planHandle, void* d_out, size_t* d_numValidElements, const void* d_in,
                         const unsigned int* d_isValid, size_t numElements) {
    return guarded([&] {
        std::shared_ptr<Plan> plan;
        if (CUDPPResult r = findPlan(planHandle, CUDPP_COMPACT, plan); r != CUDPP_SUCCESS) return r;
        CUDPPDatatype type = plan->scan.datatype;
        size_t bytes = footprint(numElements, elementSize(type));
        size_t flagBytes = footprint(numElements, sizeof(unsigned));
        Pins pins;
        if (numElements > plan->maxElements ||
            !onDevice(pins, {{d_out, bytes, elementAlignment(type)},
                             {d_numValidElements, sizeof(size_t), alignof(size_t)},
                             {d_in, bytes, elementAlignment(type)},
                             {d_isValid, flagBytes, alignof(unsigned)}}))
            return CUDPP_ERROR_UNKNOWN;
        size_t kept = 0;
        if (numElements > 0) {
            Input data(d_in, bytes, d_out, bytes);
            Input flags(d_isValid, flagBytes, d_out, bytes);
            kept =
                compact(type, plan->scan.backward, d_out, data.as<void>(), flags.as<unsigned>(), numElements);
        }
        *d_numValidElements = kept;
        return CUDPP_SUCCESS;
    });
}

CUDPPResult cudppSort(CUDPPHandle planHandle, void* d_keys, void* d_values, int keybits, size_t numElements) {
    return guarded([&] {
        std::shared_ptr<Plan> plan;
        if (CUDPPResult r = findPlan(planHandle, CUDPP_SORT_RADIX, plan); r != CUDPP_SUCCESS) return r;
        bool floatKeys = plan->scan.datatype == CUDPP_FLOAT;  // sorted by all their bits
        bool withValues = plan->keyValuePairs;
        size_t bytes = footprint(numElements, sizeof(uint32_t));
        size_t valueBytes = withValues ? bytes : 0;
        Pins pins;
        if ((!floatKeys && (keybits < 1 || keybits > 32)) || numElements > plan->maxElements ||
            !onDevice(pins,
                      {{d_keys, bytes, alignof(uint32_t)}, {d_values, valueBytes, alignof(uint32_t)}}) ||
            vexor::overlaps(d_keys, bytes, d_values, valueBytes))
            return CUDPP_ERROR_UNKNOWN;
        if (numElements == 0) return CUDPP_SUCCESS;
        SortScratch::Lease scratch = plan->sortScratch.lease(numElements, withValues);
        radixSort(static_cast<uint32_t*>(d_keys), withValues ? static_cast<uint32_t*>(d_values) : nullptr,
                  numElements, static_cast<unsigned>(keybits), floatKeys, scratch.keys, scratch.values);
        return CUDPP_SUCCESS;
    });
}

CUDPPResult cudppSparseMatrix(CUDPPHandle* sparseMatrixHandle, CUDPPConfiguration config,
                              size_t numNonZeroElements, size_t numRows, const void* A,
                              const unsigned int* h_rowIndices, const unsigned int* h_indices) {
    if (sparseMatrixHandle == nullptr) return CUDPP_ERROR_UNKNOWN;
    *sparseMatrixHandle = CUDPP_INVALID_HANDLE;
    return guarded([&] {
        CUDPPDatatype type;
        if (!sparseMatrixDatatype(config, type)) return CUDPP_ERROR_ILLEGAL_CONFIGURATION;
        if (A == nullptr || h_rowIndices == nullptr || h_indices == nullptr) return CUDPP_ERROR_UNKNOWN;
        Pins pins;  // host arrays in device memory are read below
        if (!pins.host(A, footprint(numNonZeroElements, elementSize(type))) ||
            !pins.host(h_rowIndices, footprint(numRows, sizeof(unsigned))) ||
            !pins.host(h_indices, footprint(numNonZeroElements, sizeof(unsigned))))
            return CUDPP_ERROR_UNKNOWN;
        // The matrix keeps a value and a column for each non-zero and a bound for each row.
        std::unique_lock room(roomLock());
        size_t held = 0;
        if (numRows == SIZE_MAX ||
            __builtin_add_overflow(footprint(numNonZeroElements, elementSize(type) + sizeof(unsigned)),
                                   footprint(numRows + 1, sizeof(size_t)), &held) ||
            !leavesRoomFor(held))
            return CUDPP_ERROR_UNKNOWN;
        std::shared_ptr<SparseMatrix> matrix =
            makeSparseMatrix(type, numNonZeroElements, numRows, A, h_rowIndices, h_indices);
        room.unlock();
        if (matrix == nullptr) return CUDPP_ERROR_ILLEGAL_CONFIGURATION;
        *sparseMatrixHandle = table().add(std::move(matrix));
        return CUDPP_SUCCESS;
    });
}

CUDPPResult cudppDestroySparseMatrix(CUDPPHandle sparseMatrixHandle) {
    return guarded([&] {
        return table().remove<SparseMatrix>(sparseMatrixHandle) ? CUDPP_SUCCESS : CUDPP_ERROR_INVALID_HANDLE;
    });
}

CUDPPResult cudppSparseMatrixVectorMultiply(CUDPPHandle sparseMatrixHandle, void* d_y, const void* d_x) {
    return guarded([&] {
        std::shared_ptr<SparseMatrix> matrix = table().find<SparseMatrix>(sparseMatrixHandle);
        if (matrix == nullptr) return CUDPP_ERROR_INVALID_HANDLE;
        size_t bytes = footprint(matrix->rows(), elementSize(matrix->datatype()));
        size_t alignment = elementAlignment(matrix->datatype());
        Pins pins;
        if (!onDevice(pins, {{d_y, bytes, alignment}, {d_x, bytes, alignment}})) return CUDPP_ERROR_UNKNOWN;
        if (bytes == 0) return CUDPP_SUCCESS;
        Input x(d_x, bytes, d_y, bytes);  // every row reads all of x
        matrix->multiply(d_y, x.as<void>());
        return CUDPP_SUCCESS;
    });
}

CUDPPResult cudppRand(CUDPPHandle planHandle, void* d_out, size_t numElements) {
    return guarded([&] {
        std::shared_ptr<Plan> plan;
        if (CUDPPResult r = findPlan(planHandle, CUDPP_RAND_MD5, plan); r != CUDPP_SUCCESS) return r;
        size_t bytes = footprint(numElements, sizeof(uint32_t));
        Pins pins;
        if (numElements > plan->maxElements || !onDevice(pins, {{d_out, bytes, alignof(uint32_t)}}))
            return CUDPP_ERROR_UNKNOWN;
        if (numElements > 0) md5Random(plan->seed.load(), static_cast<uint32_t*>(d_out), numElements);
        return CUDPP_SUCCESS;
    });
}

CUDPPResult cudppRandSeed(const CUDPPHandle planHandle, unsigned int seed) {
    return guarded([&] {
        std::shared_ptr<Plan> plan;
        if (CUDPPResult r = findPlan(planHandle, CUDPP_RAND_MD5, plan); r != CUDPP_SUCCESS) return r;
        plan->seed.store(seed);
        return CUDPP_SUCCESS;
    });
}
