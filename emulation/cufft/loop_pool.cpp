#include "loop_pool.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace vexor::cufftemu {
namespace {

// One parallel loop, on its caller's stack. Its jobs are handed out in order under the pool's
// lock; while some are not yet taken it is linked into the pool's list (no allocation, so a
// loop can run when memory has run out).
struct Loop {
    void* (*work)(char*);
    char* jobs;
    size_t size;
    int count;
    int next = 0;      // first job not taken
    int finished = 0;  // jobs that have returned
    Loop* later = nullptr;
};

class LoopPool {
public:
    void run(Loop& loop) {
        std::unique_lock guard(lock_);
        startWorkers();
        loop.later = waiting_;
        waiting_ = &loop;
        for (int i = 1; i < loop.count; ++i) jobReady_.notify_one();
        while (loop.next < loop.count) runJob(loop, guard);
        jobDone_.wait(guard, [&] { return loop.finished == loop.count; });
    }

private:
    // The newest loop first: a loop started inside a job is what that job waits for.
    [[noreturn]] void serve() {
        std::unique_lock guard(lock_);
        for (;;) {
            jobReady_.wait(guard, [&] { return waiting_ != nullptr; });
            runJob(*waiting_, guard);
        }
    }

    // Takes the loop's next job and runs it outside the lock. Once the last job is done the
    // loop's caller may return at once, so the loop is not touched after that.
    void runJob(Loop& loop, std::unique_lock<std::mutex>& guard) {
        int job = loop.next++;
        if (loop.next == loop.count) unlink(loop);
        guard.unlock();
        loop.work(loop.jobs + static_cast<size_t>(job) * loop.size);
        guard.lock();
        if (++loop.finished == loop.count) jobDone_.notify_all();
    }

    void unlink(const Loop& loop) {
        Loop** at = &waiting_;
        while (*at != &loop) at = &(*at)->later;
        *at = loop.later;
    }

    // Workers up to one fewer than the hardware threads (the caller is the last). One that
    // cannot be started now is tried again at a later loop; until then the loops run on fewer.
    void startWorkers() {
        while (workers_ < target_) {
            try {
                std::thread([this] { serve(); }).detach();
            } catch (...) {
                return;
            }
            ++workers_;
        }
    }

    std::mutex lock_;
    std::condition_variable jobReady_;
    std::condition_variable jobDone_;
    Loop* waiting_ = nullptr;  // loops with jobs not taken, newest first
    int workers_ = 0;
    int target_ = static_cast<int>(std::thread::hardware_concurrency()) - 1;
};

LoopPool& pool() {
    static LoopPool* instance = new LoopPool;  // never destroyed: its workers outlive exit
    return *instance;
}

}  // namespace

void runParallelLoop(void* (*work)(char*), char* jobs, size_t size, int count, void*) {
    if (count <= 0) return;
    Loop loop{work, jobs, size, count};
    pool().run(loop);
}

}  // namespace vexor::cufftemu
