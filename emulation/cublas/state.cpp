// Start-up, shut-down, the error query and device memory of the stand-in.
//
// Started is one process-wide flag. The last error is kept per thread (thread_local): every
// Java thread that calls the routines sees only the failures of its own calls through
// cublasGetError, so concurrent callers cannot clear or steal each other's errors. A routine
// records only failures; a later success leaves a pending error in place until it is read.
#include <atomic>
#include <cstdint>

#include "call.h"

namespace vexor::cublasemu {
namespace {

thread_local cublasStatus lastError = CUBLAS_STATUS_SUCCESS;

}  // namespace

void recordError(cublasStatus status) { lastError = status; }

}  // namespace vexor::cublasemu

using namespace vexor::cublasemu;

extern "C" {

cublasStatus cublasInit(void) {
    running.store(true, std::memory_order_release);
    return CUBLAS_STATUS_SUCCESS;
}

// Allocations outlive a shut-down: they belong to the heap, not to the started state.
cublasStatus cublasShutdown(void) {
    return running.exchange(false, std::memory_order_acq_rel) ? CUBLAS_STATUS_SUCCESS
                                                              : CUBLAS_STATUS_NOT_INITIALIZED;
}

// Readable whether started or not, so that a failure recorded before start-up can be seen.
cublasStatus cublasGetError(void) {
    cublasStatus status = lastError;
    lastError = CUBLAS_STATUS_SUCCESS;
    return status;
}

cublasStatus cublasAlloc(int n, int elemSize, void** devicePtr) {
    Call call;
    call.require(n > 0 && elemSize > 0 && devicePtr != nullptr);
    // Two ints cannot overflow 64 bits; the size can still exceed what size_t holds.
    uint64_t bytes = static_cast<uint64_t>(n) * static_cast<uint64_t>(elemSize);
    call.fail(bytes > SIZE_MAX, CUBLAS_STATUS_ALLOC_FAILED);
    void* ptr = nullptr;
    cublasStatus status = call.finish([&] { ptr = vexorDevAlloc(static_cast<size_t>(bytes)); });
    if (status == CUBLAS_STATUS_SUCCESS && ptr == nullptr) status = CUBLAS_STATUS_ALLOC_FAILED;
    if (devicePtr != nullptr) *devicePtr = ptr;
    return status;
}

cublasStatus cublasFree(void* devicePtr) {
    Call call;
    call.quickReturnIf(devicePtr == nullptr);
    bool released = true;
    cublasStatus status = call.finish([&] { released = vexorDevFree(devicePtr) == 0; });
    return released ? status : CUBLAS_STATUS_INVALID_VALUE;
}

}  // extern "C"
