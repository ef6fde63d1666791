// Starting oneTBB's worker threads where a failure cannot end the process.
//
// oneTBB starts its workers when a parallel loop first asks for them, and started workers start
// further ones. When a thread cannot be started (the address space has run out) it throws from
// the loop on the calling thread, but calls std::terminate on a worker. So no loop reaches
// oneTBB before all its workers run: the first loop that would starts them all at once, and
// only when the address space has room for their stacks; until then every loop runs on its
// calling thread. An arena kept for good keeps them from being stopped, and later started
// anew, when the threads that used oneTBB have all exited.
#include <sys/mman.h>
#include <tbb/global_control.h>
#include <tbb/info.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "parallel.h"

namespace vexor::cudpp {
namespace {

enum class Workers { unstarted, running, refused };

std::atomic<Workers> workers{Workers::unstarted};
size_t runningThreads = 1;  // written before `workers` turns to running
std::mutex starting;

// What glibc's malloc maps for a thread's own arena at the thread's first allocation: a heap
// of twice its largest mmap threshold (64 MiB on 64-bit, 1 MiB on 32-bit), reserved at twice
// that size while it is aligned. Workers that allocate while others are still being started
// take that room from the stacks yet to be mapped.
constexpr size_t kMallocArenaReserve = 2 * 2 * (sizeof(long) == 8 ? size_t(32) << 20 : size_t(512) << 10);

// Whether `count` more threads fit in the address space now: each one's stack, as much again
// for what else a thread maps, and its malloc arena.
bool roomForThreads(size_t count) {
    size_t stack = tbb::global_control::active_value(tbb::global_control::thread_stack_size);
    size_t bytes = 0;
    if (__builtin_mul_overflow(count, 2 * stack + kMallocArenaReserve, &bytes)) return false;
    void* probe = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (probe == MAP_FAILED) return false;
    munmap(probe, bytes);
    return true;
}

// One task per thread, each waiting until every thread holds one, so that oneTBB starts all
// its workers now. The wait is bounded: a worker that never comes must not hang the call.
void startAll(tbb::task_arena& arena, size_t threads) {
    std::atomic<size_t> arrived{0};
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    arena.execute([&] {
        tbb::parallel_for(
            tbb::blocked_range<size_t>(0, threads, 1),
            [&](const tbb::blocked_range<size_t>&) {
                arrived.fetch_add(1);
                while (arrived.load() < threads && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::yield();
            },
            tbb::simple_partitioner());
    });
}

// Starts the workers, or finds that it cannot yet (false, asked again by the next loop).
// Throws when a thread or memory could not be had after all.
bool tryToStart() {
    size_t threads = static_cast<size_t>(std::max(1, tbb::info::default_concurrency()));
    if (threads > 1 && !roomForThreads(threads - 1)) return false;
    static tbb::task_arena* kept = nullptr;  // never destroyed
    if (kept == nullptr) kept = new tbb::task_arena(static_cast<int>(threads));
    kept->initialize();
    if (threads > 1) startAll(*kept, threads);
    runningThreads = threads;
    return true;
}

}  // namespace

size_t loopThreads() {
    Workers state = workers.load(std::memory_order_acquire);
    if (state == Workers::unstarted) {
        std::unique_lock<std::mutex> lock(starting, std::try_to_lock);
        if (!lock.owns_lock()) return 1;  // another call is starting them: this one runs alone
        state = workers.load(std::memory_order_acquire);
        if (state == Workers::unstarted) {
            try {
                if (!tryToStart()) return 1;
                state = Workers::running;
            } catch (...) {
                state = Workers::refused;  // and oneTBB is asked no more
            }
            workers.store(state, std::memory_order_release);
        }
    }
    return state == Workers::running ? runningThreads : 1;
}

}  // namespace vexor::cudpp
