// The emulated device heap: allocations kept in an ordered map so that any address can be
// matched to the allocation that holds it.
#include "vexor_devheap.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <shared_mutex>

namespace {

constexpr size_t kPad = 64;  // BLAS kernels may read a little outside a vector

struct Block {
    size_t size;         // what the caller asked for
    unsigned char* raw;  // what the C heap gave
};

struct Heap {
    std::shared_mutex lock;
    std::map<uintptr_t, Block> blocks;  // by user start
    size_t liveBytes = 0;
};

Heap& heap() {
    static Heap* instance = new Heap;  // never destroyed: stand-ins may run during exit
    return *instance;
}

}  // namespace

// Zeroed by calloc, which takes a large block fresh from the kernel and so already zero: a
// large allocation costs address space, not memory, until it is used (filling it here would
// fault in all of it, and a size the kernel grants only on paper would end in the OOM killer).
// The extra pad is room to align the user start.
extern "C" void* vexorDevAlloc(size_t bytes) {
    if (bytes == 0 || bytes > SIZE_MAX / 2) return nullptr;
    auto* raw = static_cast<unsigned char*>(std::calloc(1, bytes + 3 * kPad));
    if (raw == nullptr) return nullptr;
    uintptr_t user = (reinterpret_cast<uintptr_t>(raw) + 2 * kPad - 1) / kPad * kPad;
    Heap& h = heap();
    std::unique_lock guard(h.lock);
    h.blocks.emplace(user, Block{bytes, raw});
    h.liveBytes += bytes;
    return reinterpret_cast<void*>(user);
}

extern "C" int vexorDevFree(void* ptr) {
    Heap& h = heap();
    std::unique_lock guard(h.lock);
    auto it = h.blocks.find(reinterpret_cast<uintptr_t>(ptr));
    if (it == h.blocks.end()) return -1;
    unsigned char* raw = it->second.raw;
    h.liveBytes -= it->second.size;
    h.blocks.erase(it);
    guard.unlock();
    std::free(raw);
    return 0;
}

extern "C" int vexorDevContains(const void* ptr, size_t bytes) {
    auto p = reinterpret_cast<uintptr_t>(ptr);
    Heap& h = heap();
    std::shared_lock guard(h.lock);
    auto it = h.blocks.upper_bound(p);
    if (it == h.blocks.begin()) return 0;
    --it;
    uintptr_t start = it->first;
    size_t size = it->second.size;
    if (p < start) return 0;
    size_t offset = p - start;
    return offset <= size && bytes <= size - offset ? 1 : 0;
}

extern "C" size_t vexorDevLiveBytes(void) {
    Heap& h = heap();
    std::shared_lock guard(h.lock);
    return h.liveBytes;
}

extern "C" size_t vexorDevLiveCount(void) {
    Heap& h = heap();
    std::shared_lock guard(h.lock);
    return h.blocks.size();
}
