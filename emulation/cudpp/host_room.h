// The host memory the stand-in holds from one call to later ones (a sort plan's scratch, a
// sparse matrix's copies), which the device library holds in device memory. Unbounded, it
// could take the whole address space, after which the VM can start no thread and aborts where
// its own allocations fail; so it is never taken where it would leave the process less than
// 256 MiB (half what the device heap keeps for the rest of the process, so that small plans
// can still be made when the heap is full).
#ifndef VEXOR_CUDPP_HOST_ROOM_H
#define VEXOR_CUDPP_HOST_ROOM_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>

#include "vexor_devheap.h"

namespace vexor::cudpp {

// Whether `bytes` more can be held and still leave the process its reserve.
inline bool leavesRoomFor(uint64_t bytes) {
    constexpr uint64_t kProcessReserve = uint64_t(256) << 20;
    uint64_t left = vexorDevAddressSpaceLeft();
    return left >= kProcessReserve && bytes <= left - kProcessReserve;
}

// Held from the look at the room to the allocation it allows, so that callers on many threads
// at once do not all find the same room.
inline std::mutex& roomLock() {
    static std::mutex lock;
    return lock;
}

// An array of `count` T (left uninitialised) where it leaves the process its reserve, else null.
template <typename T>
std::unique_ptr<T[]> hostArray(size_t count) {
    if (count > SIZE_MAX / sizeof(T)) return nullptr;
    std::lock_guard guard(roomLock());
    if (!leavesRoomFor(static_cast<uint64_t>(count) * sizeof(T))) return nullptr;
    return std::unique_ptr<T[]>(new (std::nothrow) T[count]);
}

}  // namespace vexor::cudpp

#endif
