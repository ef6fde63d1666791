// The emulated device heap shared by the CPU stand-ins: every "device" address that the
// stand-ins accept comes from here, and every range they touch is checked against it first.
#ifndef VEXOR_DEVHEAP_H
#define VEXOR_DEVHEAP_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VEXOR_DEVHEAP_API __attribute__((visibility("default")))

// A new zero-filled allocation of `bytes` (> 0), 64-byte aligned and padded by 64 bytes on
// both sides; null when `bytes` is 0 or the memory cannot be had.
VEXOR_DEVHEAP_API void* vexorDevAlloc(size_t bytes);

// Releases an allocation by its start address: 0 on success, -1 when `ptr` is not the start
// of a live allocation (nothing is released then).
VEXOR_DEVHEAP_API int vexorDevFree(void* ptr);

// True when [ptr, ptr + bytes) lies inside one live allocation. An empty range is inside
// whenever ptr lies within (or at the end of) a live allocation.
VEXOR_DEVHEAP_API int vexorDevContains(const void* ptr, size_t bytes);

// Bytes held by live allocations, and their count (for leak checks).
VEXOR_DEVHEAP_API size_t vexorDevLiveBytes(void);
VEXOR_DEVHEAP_API size_t vexorDevLiveCount(void);

#ifdef __cplusplus
}

#include "vexor_footprint.hpp"

namespace vexor::devheap {

using vexor::vectorBytes;
using vexor::matrixBytes;

inline bool contains(const void* ptr, size_t bytes) {
    return bytes == SIZE_MAX ? false : vexorDevContains(ptr, bytes) != 0;
}

// Host memory cannot be checked and is used as given, except where it starts inside a live
// allocation (device memory passed as host memory, which works here): then, as on the
// device side, the whole range must lie in that allocation.
inline bool hostRangeFits(const void* ptr, size_t bytes) {
    return bytes == 0 || vexorDevContains(ptr, 0) == 0 || contains(ptr, bytes);
}

}  // namespace vexor::devheap
#endif

#endif
