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
// both sides; null when `bytes` is 0, when the live allocations would then exceed the heap's
// capacity, or when the memory cannot be had.
VEXOR_DEVHEAP_API void* vexorDevAlloc(size_t bytes);

// Releases an allocation by its start address: 0 on success, -1 when `ptr` is not the start
// of a live allocation (nothing is released then). A pinned allocation is released once its
// last pin is dropped: the call waits for that, and from its start no new pin is granted.
VEXOR_DEVHEAP_API int vexorDevFree(void* ptr);

// Pins the live allocation that holds [ptr, ptr + bytes), so that it stays allocated until
// vexorDevUnpin(*pin). Returns 1 when the range lies inside one live allocation (pinned),
// 0 when ptr lies in no allocation, not even at its end (nothing pinned: memory that is not
// the heap's), and -1 when ptr lies in (or at the end of) an allocation that does not hold the
// whole range or is being released (nothing pinned). An empty range is pinned wherever ptr
// lies within or at the end of a live allocation.
VEXOR_DEVHEAP_API int vexorDevPin(const void* ptr, size_t bytes, void** pin);
VEXOR_DEVHEAP_API void vexorDevUnpin(void* pin);

// The most bytes live allocations may hold together: what this process can really use
// (physical memory, and the address space its limit and its width leave), less a reserve
// for the rest of the process. Fixed at the first call.
VEXOR_DEVHEAP_API size_t vexorDevCapacity(void);

// Address space this process may still map: what its width and its address-space limit
// allow, less what it has mapped now (read afresh at every call).
VEXOR_DEVHEAP_API uint64_t vexorDevAddressSpaceLeft(void);

// Bytes held by live allocations, and their count (for leak checks).
VEXOR_DEVHEAP_API size_t vexorDevLiveBytes(void);
VEXOR_DEVHEAP_API size_t vexorDevLiveCount(void);

#ifdef __cplusplus
}

#include "vexor_footprint.hpp"

namespace vexor::devheap {

using vexor::vectorBytes;
using vexor::matrixBytes;

// The allocations one call works on, pinned from its range checks until the call is over,
// so that a concurrent vexorDevFree waits for the work instead of pulling the memory from
// under it. Declare one before the checks; the pins drop when it goes out of scope.
class Pins {
public:
    Pins() = default;
    Pins(const Pins&) = delete;
    Pins& operator=(const Pins&) = delete;
    ~Pins() {
        for (int i = 0; i < count_; ++i) vexorDevUnpin(pins_[i]);
    }

    // Device memory: true when [ptr, ptr + bytes) lies inside one live allocation, which is
    // then pinned. An empty range touches nothing and is always fine.
    bool device(const void* ptr, size_t bytes) { return bytes == 0 || pin(ptr, bytes) == 1; }

    // Host memory cannot be checked and is used as given, except where it starts inside a
    // live allocation (device memory passed as host memory, which works here): then, as on
    // the device side, the whole range must lie in that allocation, which is pinned.
    bool host(const void* ptr, size_t bytes) { return bytes == 0 || pin(ptr, bytes) != -1; }

private:
    static constexpr int kMaxPins = 8;  // no call works on more ranges than this

    int pin(const void* ptr, size_t bytes) {
        if (bytes == SIZE_MAX || count_ == kMaxPins) return -1;
        void* pin = nullptr;
        int found = vexorDevPin(ptr, bytes, &pin);
        if (found == 1) pins_[count_++] = pin;
        return found;
    }

    void* pins_[kMaxPins];
    int count_ = 0;
};

}  // namespace vexor::devheap
#endif

#endif
