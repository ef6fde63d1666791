// Calls racing cublasFree on one of their operands, more threads inside OpenBLAS at once than
// its buffer table serves, and an exit while calls run.
#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <functional>

#include "../process_limits.h"
#include "support.h"

namespace cublastest {
namespace {

// Device blocks large enough that the C heap maps them on their own and unmaps them on
// release, so that a stale access faults rather than hitting reused memory.
constexpr int kBlockFloats = 16 << 20;  // 64 MiB

float* allocateBlock() {
    void* p = nullptr;
    EXPECT_EQ(cublasAlloc(kBlockFloats, sizeof(float), &p), CUBLAS_STATUS_SUCCESS);
    return static_cast<float*>(p);
}

// A call that reads `in` and writes `out` (either may be host memory) and gives its status.
// On inputs of ones it fills `outFloats` elements of `out` with `expected`.
struct RaceCase {
    const char* name;
    size_t inFloats, outFloats;
    bool hostIn, hostOut;
    float expected;
    cublasStatus refused;  // what a call on a released block gives
    std::function<cublasStatus(const float* in, float* out)> call;
};

cublasStatus recorded() { return cublasGetError(); }

constexpr int kGemm = 256, kGemv = 1024, kVector = 1 << 20, kColumns = 1024;

// Each kind of call: a level-3 and a level-2 product, a level-1 update, and the transfers, whose
// loops (element by element for strides, column by column for leading dimensions) are the
// stand-in's own.
const RaceCase kRaceCases[] = {
    {"sgemm", size_t{kGemm} * kGemm, size_t{kGemm} * kGemm, false, false, kGemm,
     CUBLAS_STATUS_EXECUTION_FAILED,
     [](const float* in, float* out) {
         cublasSgemm('N', 'N', kGemm, kGemm, kGemm, 1, in, kGemm, in, kGemm, 0, out, kGemm);
         return recorded();
     }},
    {"sgemv", size_t{kGemv} * kGemv, kGemv, false, false, kGemv, CUBLAS_STATUS_EXECUTION_FAILED,
     [](const float* in, float* out) {
         cublasSgemv('N', kGemv, kGemv, 1, in, kGemv, in, 1, 0, out, 1);
         return recorded();
     }},
    {"saxpy", kVector, kVector, false, false, 1, CUBLAS_STATUS_EXECUTION_FAILED,
     [](const float* in, float* out) {
         cublasSaxpy(kVector, 1, in, 1, out, 1);
         return recorded();
     }},
    {"cublasSetVector", kVector, kVector, true, false, 1, CUBLAS_STATUS_MAPPING_ERROR,
     [](const float* in, float* out) { return cublasSetVector(kVector, sizeof(float), in, 1, out, 1); }},
    {"cublasGetVector", kVector, kVector, false, true, 1, CUBLAS_STATUS_MAPPING_ERROR,
     [](const float* in, float* out) { return cublasGetVector(kVector, sizeof(float), in, 1, out, 1); }},
    {"cublasSetVector, strided", kVector, kVector / 2, true, false, 1, CUBLAS_STATUS_MAPPING_ERROR,
     [](const float* in, float* out) { return cublasSetVector(kVector / 2, sizeof(float), in, 1, out, 2); }},
    {"cublasGetMatrix, strided", size_t{2} * kColumns* kColumns, size_t{kColumns} * kColumns, false, true, 1,
     CUBLAS_STATUS_MAPPING_ERROR,
     [](const float* in, float* out) {
         return cublasGetMatrix(kColumns, kColumns, sizeof(float), in, 2 * kColumns, out, kColumns);
     }},
};

std::vector<float> download(const float* device, size_t n) {
    std::vector<float> values(n);
    EXPECT_EQ(cublasGetVector(static_cast<int>(n), sizeof(float), device, 1, values.data(), 1),
              CUBLAS_STATUS_SUCCESS);
    return values;
}

bool allEqual(const std::vector<float>& values, float v) {
    for (float e : values)
        if (e != v) return false;
    return true;
}

// One round: a worker starts the call, and this thread frees its input or its output soon
// after (how soon varies with `round`): before the call's checks, during its work or after it.
// Whatever the order, the call either finishes on live memory or is refused, and once the free
// has returned no call reaches the block. A free that did not wait would unmap the block under
// the work (the blocks are large enough for the C heap to map them on their own), which faults.
// Nothing is allocated until the worker is done: a new block at the old address would be live
// memory to a call that starts late, as it is on a device.
void race(const RaceCase& c, bool freeOutput, int round, const std::vector<float>& ones) {
    SCOPED_TRACE(label(c.name, freeOutput ? "output freed" : "input freed", "round", round));
    std::vector<float> hostOut(c.hostOut ? c.outFloats : 0, 0.0f);
    float* in = c.hostIn ? const_cast<float*>(ones.data()) : allocateBlock();
    float* out = c.hostOut ? hostOut.data() : allocateBlock();
    if (!c.hostIn) {
        ASSERT_EQ(cublasSetVector(static_cast<int>(c.inFloats), sizeof(float), ones.data(), 1, in, 1),
                  CUBLAS_STATUS_SUCCESS);
    }

    std::atomic<bool> started{false};
    cublasStatus status = -1;
    std::thread worker([&] {
        started = true;
        status = c.call(in, out);
    });
    while (!started) std::this_thread::yield();
    for (volatile int spin = 0; spin < (round % 8) * 15000; spin = spin + 1) {
    }
    EXPECT_EQ(cublasFree(freeOutput ? out : in), CUBLAS_STATUS_SUCCESS);
    EXPECT_EQ(c.call(in, out), c.refused);
    worker.join();

    EXPECT_TRUE(status == CUBLAS_STATUS_SUCCESS || status == c.refused) << "status " << status;
    if (!freeOutput) {
        std::vector<float> result = c.hostOut ? hostOut : download(out, c.outFloats);
        EXPECT_TRUE(allEqual(result, status == CUBLAS_STATUS_SUCCESS ? c.expected : 0.0f));
    }
    if (!c.hostIn && freeOutput) cublasFree(in);
    if (!c.hostOut && !freeOutput) cublasFree(out);
}

TEST(Concurrency, FreeWaitsForTheCallsOnItsBlock) {
    Watchdog watchdog("the free races");
    constexpr int kRounds = 24;
    const std::vector<float> ones(size_t{2} * kColumns * kColumns, 1.0f);
    for (const RaceCase& c : kRaceCases) {
        ASSERT_LE(c.inFloats, ones.size());
        for (int round = 0; round < kRounds; ++round) {
            if (!c.hostIn) race(c, false, round, ones);
            if (!c.hostOut) race(c, true, round, ones);
        }
    }
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
}

// Runs body(i) on `count` threads with small stacks (so that hundreds fit in a 32-bit address
// space) and joins them.
void onThreads(int count, const std::function<void(int)>& body) {
    struct Start {
        const std::function<void(int)>* body;
        int index;
    };
    std::vector<Start> starts(count);
    std::vector<pthread_t> threads;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 512 << 10);
    for (int i = 0; i < count; ++i) {
        starts[i] = {&body, i};
        auto run = [](void* arg) -> void* {
            auto* start = static_cast<Start*>(arg);
            (*start->body)(start->index);
            return nullptr;
        };
        pthread_t thread;
        int error = pthread_create(&thread, &attr, run, &starts[i]);
        EXPECT_EQ(error, 0) << "thread " << i;
        if (error != 0) break;
        threads.push_back(thread);
    }
    pthread_attr_destroy(&attr);
    for (pthread_t t : threads) pthread_join(t, nullptr);
}

// OpenBLAS's buffer table serves about 128 callers at once; a server's thread pool can be
// larger. All threads meet before their first product, so that they call together.
TEST(Concurrency, MoreThreadsThanOpenBlasServesAtOnce) {
    Watchdog watchdog("256 threads calling sgemm");
    constexpr int kThreads = 256, kRounds = 3, kDim = 96;
    std::atomic<int> arrived{0};
    std::vector<int> failures(kThreads, 0);
    onThreads(kThreads, [&](int t) {
        Buffer<float> a(std::vector<float>(kDim * kDim, t + 1.0f));
        Buffer<float> b(std::vector<float>(kDim * kDim, 0.5f)), c(kDim * kDim);
        arrived.fetch_add(1);
        while (arrived.load() < kThreads) std::this_thread::yield();
        for (int round = 0; round < kRounds; ++round) {
            cublasSgemm('N', 'N', kDim, kDim, kDim, 1, a.get(), kDim, b.get(), kDim, 0, c.get(), kDim);
            failures[t] += cublasGetError() != CUBLAS_STATUS_SUCCESS;
            failures[t] += !allEqual(c.download(), kDim * 0.5f * (t + 1.0f));
        }
    });
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
}

// A process may exit while other threads call (a JVM does so at System.exit: its threads in
// native code run on). OpenBLAS's destructor stops its thread pool then, and a call handing the
// pool work at that moment could leave the destructor waiting for a pool thread for good. Each
// round exits once every thread has made a product and while they go on making them.
TEST(Concurrency, ExitWhileCallsRunInsideOpenBlas) {
    constexpr int kRounds = 20;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        process_limits::inChild([] {
            constexpr int kThreads = 8, kDim = 192;
            static std::atomic<int> working{0};
            for (int t = 0; t < kThreads; ++t) {
                std::thread([] {
                    void *a = nullptr, *b = nullptr, *c = nullptr;
                    for (void** p : {&a, &b, &c}) cublasAlloc(kDim * kDim, sizeof(float), p);
                    for (bool first = true;; first = false) {
                        cublasSgemm('N', 'N', kDim, kDim, kDim, 1, static_cast<float*>(a), kDim,
                                    static_cast<float*>(b), kDim, 0, static_cast<float*>(c), kDim);
                        if (first) working.fetch_add(1);
                    }
                }).detach();
            }
            while (working.load() < kThreads) std::this_thread::yield();
            std::exit(0);
            return 1;
        });
    }
}

}  // namespace
}  // namespace cublastest
