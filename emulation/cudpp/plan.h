// Plans: a configuration that was judged servable, with the sizes it serves and what its
// primitive keeps between calls (the random seed, the radix sort's scratch).
#ifndef VEXOR_CUDPP_PLAN_H
#define VEXOR_CUDPP_PLAN_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "cudpp.h"
#include "primitives.h"

namespace vexor::cudpp {

// The configuration record's four integers as they came, before any is trusted to be a
// valid enumerator.
struct RawConfiguration {
    int32_t algorithm;
    int32_t op;
    int32_t datatype;
    uint32_t options;
};

RawConfiguration rawConfiguration(const CUDPPConfiguration& config);

// Scratch arrays of the plan's n elements. One call at a time uses them; a call that finds
// them busy (the same plan on two threads) brings its own. Scratch is never taken where it
// would not leave the process its reserve (host_room.h).
class SortScratch {
public:
    // Takes the arrays for n elements up front; false when the memory cannot be had.
    bool reserve(size_t n, bool withValues);

    struct Lease {
        std::unique_lock<std::mutex> hold;
        std::unique_ptr<uint32_t[]> own;
        uint32_t* keys = nullptr;
        uint32_t* values = nullptr;
    };
    // Throws std::bad_alloc when the arrays are busy and no others can be had.
    Lease lease(size_t n, bool withValues);

private:
    std::mutex busy_;
    std::unique_ptr<uint32_t[]> storage_;  // keys, then values
    size_t n_ = 0;
};

struct Plan {
    CUDPPAlgorithm algorithm;
    ScanSpec scan;  // op, datatype and direction; inclusive only for the scans
    bool keyValuePairs;
    size_t maxElements;
    size_t rows;
    size_t rowPitch;
    std::atomic<unsigned> seed{0};
    SortScratch sortScratch;
};

// A new plan for the configuration and sizes, or the result code that refuses it
// (CUDPP_ERROR_ILLEGAL_CONFIGURATION when the configuration cannot be served).
CUDPPResult makePlan(const CUDPPConfiguration& config, size_t n, size_t rows, size_t rowPitch,
                     std::shared_ptr<Plan>& plan);

// The datatype of a servable sparse-matrix configuration, or false.
bool sparseMatrixDatatype(const CUDPPConfiguration& config, CUDPPDatatype& datatype);

}  // namespace vexor::cudpp

#endif
