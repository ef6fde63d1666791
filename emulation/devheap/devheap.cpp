// The emulated device heap: allocations kept in an ordered map so that any address can be
// matched to the allocation that holds it, each with a count of the calls working on it.
#include "vexor_devheap.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <shared_mutex>

namespace {

constexpr size_t kPad = 64;  // BLAS kernels may read a little outside a vector

// A block's pin count, with one bit that says the block is being released: one atomic word,
// so that the last pin to drop knows, in the same step, whether a release waits for it.
constexpr uint32_t kReleasing = 1u << 31;

struct Block {
    Block(size_t size, unsigned char* raw) : size(size), raw(raw) {}
    size_t size;         // what the caller asked for
    unsigned char* raw;  // what the C heap gave
    std::atomic<uint32_t> pins{0};
};

struct Heap {
    std::shared_mutex lock;
    std::map<uintptr_t, Block> blocks;  // by user start
    size_t liveBytes = 0;
    // A release waits here for the last pin of its block to drop.
    std::mutex unpinned;
    std::condition_variable lastPinDropped;
};

Heap& heap() {
    static Heap* instance = new Heap;  // never destroyed: stand-ins may run during exit
    return *instance;
}

// The block whose user range holds p (or ends at p), under the caller's lock.
Block* blockAt(Heap& h, uintptr_t p, uintptr_t* start) {
    auto it = h.blocks.upper_bound(p);
    if (it == h.blocks.begin()) return nullptr;
    --it;
    if (p - it->first > it->second.size) return nullptr;
    *start = it->first;
    return &it->second;
}

bool holds(const Block& block, uintptr_t start, uintptr_t p, size_t bytes) {
    size_t offset = p - start;
    return bytes <= block.size - offset;
}

size_t pageSize() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }

// Address space this process has already mapped.
size_t mappedBytes() {
    size_t pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%zu", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    return pages * pageSize();
}

// Memory granted lazily is address space, not memory: unbounded, a program could be handed
// all of it, after which thread creation and the VM's own allocations fail. So the heap is as
// large as a device could be here: physical memory and the address space left, whichever is
// less, keeping an eighth (at least 512 MiB) for the rest of the process.
size_t computeCapacity() {
    uint64_t physical = static_cast<uint64_t>(sysconf(_SC_PHYS_PAGES)) * pageSize();
    uint64_t usable = std::min<uint64_t>(physical, vexorDevAddressSpaceLeft());
    uint64_t reserve = std::max<uint64_t>(usable / 8, 512ULL << 20);
    return usable > reserve ? static_cast<size_t>(usable - reserve) : 0;
}

}  // namespace

extern "C" uint64_t vexorDevAddressSpaceLeft(void) {
    uint64_t space = sizeof(void*) == 4 ? (1ULL << 32) : (1ULL << 47);
    struct rlimit limit {};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        space = std::min<uint64_t>(space, limit.rlim_cur);
    uint64_t mapped = mappedBytes();
    return space > mapped ? space - mapped : 0;
}

extern "C" size_t vexorDevCapacity(void) {
    static const size_t capacity = computeCapacity();
    return capacity;
}

// Zeroed by calloc, which takes a large block fresh from the kernel and so already zero: a
// large allocation costs address space, not memory, until it is used (filling it here would
// fault in all of it, and a size the kernel grants only on paper would end in the OOM killer).
// The extra pad is room to align the user start. The capacity is claimed before the C heap is
// asked, so that concurrent allocations cannot pass it together.
extern "C" void* vexorDevAlloc(size_t bytes) {
    size_t capacity = vexorDevCapacity();
    if (bytes == 0 || bytes > capacity) return nullptr;
    Heap& h = heap();
    {
        std::unique_lock guard(h.lock);
        if (bytes > capacity - h.liveBytes) return nullptr;
        h.liveBytes += bytes;
    }
    auto* raw = static_cast<unsigned char*>(std::calloc(1, bytes + 3 * kPad));
    std::unique_lock guard(h.lock);
    if (raw == nullptr) {
        h.liveBytes -= bytes;
        return nullptr;
    }
    uintptr_t user = (reinterpret_cast<uintptr_t>(raw) + 2 * kPad - 1) / kPad * kPad;
    h.blocks.try_emplace(user, bytes, raw);
    return reinterpret_cast<void*>(user);
}

// Marks the block as being released (no new pins), waits for its pins to drop, then frees it.
extern "C" int vexorDevFree(void* ptr) {
    Heap& h = heap();
    uintptr_t start = reinterpret_cast<uintptr_t>(ptr);
    Block* block = nullptr;
    {
        std::unique_lock guard(h.lock);
        auto it = h.blocks.find(start);
        if (it == h.blocks.end()) return -1;
        block = &it->second;
        if (block->pins.fetch_or(kReleasing) & kReleasing) return -1;  // another free has it
    }
    {
        std::unique_lock wait(h.unpinned);
        h.lastPinDropped.wait(wait, [&] { return block->pins.load() == kReleasing; });
    }
    std::unique_lock guard(h.lock);
    unsigned char* raw = block->raw;
    h.liveBytes -= block->size;
    h.blocks.erase(start);
    guard.unlock();
    std::free(raw);
    return 0;
}

extern "C" int vexorDevPin(const void* ptr, size_t bytes, void** pin) {
    auto p = reinterpret_cast<uintptr_t>(ptr);
    Heap& h = heap();
    std::shared_lock guard(h.lock);
    uintptr_t start = 0;
    Block* block = blockAt(h, p, &start);
    if (block == nullptr) return 0;
    // Releases set their bit under the exclusive lock, so none can start between this test
    // and the increment.
    if ((block->pins.load() & kReleasing) != 0 || !holds(*block, start, p, bytes)) return -1;
    block->pins.fetch_add(1);
    *pin = block;
    return 1;
}

// Touches the block only in the one atomic step: once the count is down, a waiting release
// may free the block at once. The release waits under `unpinned`, so this notice, sent under
// it, cannot fall between its test and its wait.
extern "C" void vexorDevUnpin(void* pin) {
    auto* block = static_cast<Block*>(pin);
    if (block->pins.fetch_sub(1) != (kReleasing | 1)) return;
    Heap& h = heap();
    std::lock_guard wait(h.unpinned);
    h.lastPinDropped.notify_all();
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
