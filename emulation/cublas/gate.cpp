// OpenBLAS keeps its work buffers in one table of 2 x MAX_THREADS entries (MAX_THREADS is
// fixed when it is built; 64, so 128 entries, in Debian's builds of both widths). A call
// takes one for its caller and one for each of its pool threads, of which there are fewer
// than MAX_THREADS. With more callers inside at once the table runs out: OpenBLAS prints "too
// many memory regions" and crashes, or on 32-bit x86 spins. Letting at most MAX_THREADS
// callers in keeps the buffers in use below the table; further callers wait for a place.
#include "gate.h"

#include <cblas.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace vexor::cublasemu {
namespace {

// A build whose configuration does not say how many threads it serves: a few callers at a time.
constexpr int kUnstatedMaxThreads = 8;

int openblasMaxThreads() {
    const char* config = openblas_get_config();
    const char* key = config == nullptr ? nullptr : std::strstr(config, "MAX_THREADS=");
    int threads = key == nullptr ? 0 : std::atoi(key + std::strlen("MAX_THREADS="));
    return threads > 0 ? threads : kUnstatedMaxThreads;
}

// The count inside, read and changed lock-free on the way in and out; only callers that find
// every place taken meet at the lock. The count and the waiter count are sequentially
// consistent, so a leaving call either sees a waiter that has registered or the waiter sees
// the place it freed.
struct Gate {
    const int limit = openblasMaxThreads();
    std::atomic<int> inside{0};
    std::atomic<int> waiting{0};
    std::mutex lock;
    std::condition_variable placeFreed;

    bool takePlace() {
        int now = inside.load();
        while (now < limit) {
            if (inside.compare_exchange_weak(now, now + 1)) return true;
        }
        return false;
    }
};

// Added to the count at exit: no caller finds a place after it.
constexpr int kClosed = 1 << 30;

void closeAtExit();

Gate& gate() {
    static Gate* instance = [] {  // never destroyed: calls may run during exit
        auto* made = new Gate;
        std::atexit(closeAtExit);
        return made;
    }();
    return *instance;
}

// Other threads may still call while the process exits (a JVM's threads in native code run on
// through System.exit). OpenBLAS's destructor stops its thread pool then, and a call handing
// the pool work at that moment left it waiting for, or spinning on, a pool thread for good.
// Exit handlers run before the libraries' destructors: this one closes the gate, so that
// callers not yet inside wait for good, and returns once the callers inside have left. Leaving
// calls wake one waiter, maybe a shut-out caller, so the count is also looked at every
// millisecond.
void closeAtExit() {
    Gate& g = gate();
    g.inside.fetch_add(kClosed);
    std::unique_lock guard(g.lock);
    while (g.inside.load() > kClosed) g.placeFreed.wait_for(guard, std::chrono::milliseconds(1));
}

}  // namespace

void enterGate() {
    Gate& g = gate();
    if (g.inside.fetch_add(1) < g.limit) return;
    g.inside.fetch_sub(1);
    std::unique_lock guard(g.lock);
    g.waiting.fetch_add(1);
    g.placeFreed.wait(guard, [&] { return g.takePlace(); });
    g.waiting.fetch_sub(1);
}

void leaveGate() {
    Gate& g = gate();
    g.inside.fetch_sub(1);
    if (g.waiting.load() == 0) return;
    std::lock_guard guard(g.lock);
    g.placeFreed.notify_one();
}

}  // namespace vexor::cublasemu
