// Judging configurations and making plans.
#include "plan.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "host_room.h"

namespace vexor::cudpp {
namespace {

constexpr uint32_t kKnownOptions = CUDPP_OPTION_FORWARD | CUDPP_OPTION_BACKWARD | CUDPP_OPTION_EXCLUSIVE |
                                   CUDPP_OPTION_INCLUSIVE | CUDPP_OPTION_CTA_LOCAL | CUDPP_OPTION_KEYS_ONLY |
                                   CUDPP_OPTION_KEY_VALUE_PAIRS;

bool has(uint32_t options, uint32_t bit) { return (options & bit) != 0; }

// Exactly one of two option bits, or neither where that is allowed.
bool oneOf(uint32_t options, uint32_t a, uint32_t b, bool neitherAllowed) {
    if (has(options, a) && has(options, b)) return false;
    return has(options, a) || has(options, b) || neitherAllowed;
}

bool knownCodes(const RawConfiguration& raw) {
    return raw.op >= CUDPP_ADD && raw.op <= CUDPP_MAX && raw.datatype >= CUDPP_CHAR &&
           raw.datatype <= CUDPP_FLOAT && (raw.options & ~kKnownOptions) == 0;
}

// What each algorithm needs of the options and the datatype. Direction defaults to forward.
bool servable(const RawConfiguration& raw) {
    const uint32_t o = raw.options;
    bool direction = oneOf(o, CUDPP_OPTION_FORWARD, CUDPP_OPTION_BACKWARD, true);
    switch (raw.algorithm) {
        case CUDPP_SCAN:
        case CUDPP_SEGMENTED_SCAN:
            return direction && oneOf(o, CUDPP_OPTION_EXCLUSIVE, CUDPP_OPTION_INCLUSIVE, false);
        case CUDPP_COMPACT:
            return direction;
        case CUDPP_SORT_RADIX:
            return (raw.datatype == CUDPP_UINT || raw.datatype == CUDPP_FLOAT) &&
                   oneOf(o, CUDPP_OPTION_KEYS_ONLY, CUDPP_OPTION_KEY_VALUE_PAIRS, false);
        case CUDPP_RAND_MD5:
            return raw.datatype == CUDPP_UINT;
        default:
            return false;  // REDUCE is not implemented; SPMVMULT has its own call
    }
}

// The key (and value) arrays for n elements, untouched: the first sort faults their pages in,
// in parallel, and only as many as it uses. Null for n = 0, and where they cannot be had or
// would not leave the process its reserve (host_room.h).
std::unique_ptr<uint32_t[]> scratchArrays(size_t n, bool withValues) {
    size_t arrays = withValues ? 2 : 1;
    if (n == 0 || n > SIZE_MAX / arrays) return nullptr;
    return hostArray<uint32_t>(n * arrays);
}

}  // namespace

RawConfiguration rawConfiguration(const CUDPPConfiguration& config) {
    static_assert(sizeof(CUDPPConfiguration) == sizeof(RawConfiguration));
    RawConfiguration raw;
    std::memcpy(&raw, &config, sizeof raw);
    return raw;
}

bool SortScratch::reserve(size_t n, bool withValues) {
    storage_ = scratchArrays(n, withValues);
    n_ = n;
    return storage_ != nullptr || n == 0;
}

SortScratch::Lease SortScratch::lease(size_t n, bool withValues) {
    Lease lease;
    std::unique_lock<std::mutex> hold(busy_, std::try_to_lock);
    if (hold.owns_lock() && n <= n_ && storage_ != nullptr) {
        lease.hold = std::move(hold);
        lease.keys = storage_.get();
        lease.values = storage_.get() + n_;
    } else {
        lease.own = scratchArrays(n, withValues);
        if (lease.own == nullptr && n > 0) throw std::bad_alloc();
        lease.keys = lease.own.get();
        lease.values = lease.own.get() + n;
    }
    if (!withValues) lease.values = nullptr;
    return lease;
}

CUDPPResult makePlan(const CUDPPConfiguration& config, size_t n, size_t rows, size_t rowPitch,
                     std::shared_ptr<Plan>& plan) {
    RawConfiguration raw = rawConfiguration(config);
    if (!knownCodes(raw) || !servable(raw)) return CUDPP_ERROR_ILLEGAL_CONFIGURATION;
    auto made = std::make_shared<Plan>();
    made->algorithm = static_cast<CUDPPAlgorithm>(raw.algorithm);
    made->scan = {static_cast<CUDPPOperator>(raw.op), static_cast<CUDPPDatatype>(raw.datatype),
                  has(raw.options, CUDPP_OPTION_BACKWARD), has(raw.options, CUDPP_OPTION_INCLUSIVE)};
    made->keyValuePairs = has(raw.options, CUDPP_OPTION_KEY_VALUE_PAIRS);
    made->maxElements = n;
    made->rows = rows;
    made->rowPitch = rowPitch;
    if (made->algorithm == CUDPP_SORT_RADIX && !made->sortScratch.reserve(n, made->keyValuePairs))
        return CUDPP_ERROR_UNKNOWN;
    plan = std::move(made);
    return CUDPP_SUCCESS;
}

bool sparseMatrixDatatype(const CUDPPConfiguration& config, CUDPPDatatype& datatype) {
    RawConfiguration raw = rawConfiguration(config);
    if (raw.algorithm != CUDPP_SPMVMULT || !knownCodes(raw)) return false;
    if (raw.datatype != CUDPP_FLOAT && raw.datatype != CUDPP_INT && raw.datatype != CUDPP_UINT) return false;
    datatype = static_cast<CUDPPDatatype>(raw.datatype);
    return true;
}

}  // namespace vexor::cudpp
