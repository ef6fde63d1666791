// The emulated device heap: allocations kept in an ordered map so that any address can be
// matched to the allocation that holds it.
#include "vexor_devheap.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <shared_mutex>

namespace {

constexpr size_t kPad = 64;  // BLAS kernels may read a little outside a vector

struct Heap {
    std::shared_mutex lock;
    std::map<uintptr_t, size_t> blocks;  // user start -> user size
    size_t liveBytes = 0;
};

Heap& heap() {
    static Heap* instance = new Heap;  // never destroyed: stand-ins may run during exit
    return *instance;
}

}  // namespace

extern "C" void* vexorDevAlloc(size_t bytes) {
    if (bytes == 0 || bytes > SIZE_MAX / 2) return nullptr;
    size_t total = ((bytes + 2 * kPad) + kPad - 1) / kPad * kPad;
    auto* raw = static_cast<unsigned char*>(std::aligned_alloc(kPad, total));
    if (raw == nullptr) return nullptr;
    std::memset(raw, 0, total);
    auto user = reinterpret_cast<uintptr_t>(raw + kPad);
    Heap& h = heap();
    std::unique_lock guard(h.lock);
    h.blocks.emplace(user, bytes);
    h.liveBytes += bytes;
    return raw + kPad;
}

extern "C" int vexorDevFree(void* ptr) {
    Heap& h = heap();
    std::unique_lock guard(h.lock);
    auto it = h.blocks.find(reinterpret_cast<uintptr_t>(ptr));
    if (it == h.blocks.end()) return -1;
    h.liveBytes -= it->second;
    h.blocks.erase(it);
    guard.unlock();
    std::free(static_cast<unsigned char*>(ptr) - kPad);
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
    size_t size = it->second;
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
