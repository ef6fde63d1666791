// Start-up and shut-down, the per-thread error query, device memory, and concurrent use.
#include <climits>
#include <cstdint>
#include <thread>

#include "support.h"
#include "vexor_devheap.h"

namespace cublastest {
namespace {

// Stops the library for one test and starts it again afterwards.
class Stopped : public testing::Test {
protected:
    // If the shutdown fails, this fatal assertion keeps the test body from running, but TearDown
    // still does. The library must be running when the test starts.
    void SetUp() override { ASSERT_EQ(cublasShutdown(), CUBLAS_STATUS_SUCCESS); }
    void TearDown() override {
        EXPECT_EQ(cublasInit(), CUBLAS_STATUS_SUCCESS);
        // The refused calls leave an error pending on this thread. Reading it discards it, so that
        // the next test does not find it.
        cublasGetError();
    }
};

TEST_F(Stopped, EveryFunctionRefusesWithNotInitialized) {
    void* p = reinterpret_cast<void*>(1);
    float host[4] = {};
    EXPECT_EQ(cublasAlloc(4, 4, &p), CUBLAS_STATUS_NOT_INITIALIZED);
    // host is not device memory, yet the answer is NOT_INITIALIZED: the state of the library is
    // reported ahead of any complaint about the arguments.
    EXPECT_EQ(cublasFree(host), CUBLAS_STATUS_NOT_INITIALIZED);
    EXPECT_EQ(cublasSetVector(4, 4, host, 1, host, 1), CUBLAS_STATUS_NOT_INITIALIZED);
    EXPECT_EQ(cublasGetVector(4, 4, host, 1, host, 1), CUBLAS_STATUS_NOT_INITIALIZED);
    EXPECT_EQ(cublasSetMatrix(2, 2, 4, host, 2, host, 2), CUBLAS_STATUS_NOT_INITIALIZED);
    EXPECT_EQ(cublasGetMatrix(2, 2, 4, host, 2, host, 2), CUBLAS_STATUS_NOT_INITIALIZED);
    EXPECT_EQ(cublasShutdown(), CUBLAS_STATUS_NOT_INITIALIZED);

    // Routines record it, even on what would otherwise be empty work.
    EXPECT_EQ(cublasIsamax(4, host, 1), 0);
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_NOT_INITIALIZED);
    cublasSscal(0, 2.0f, host, 1);
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_NOT_INITIALIZED);
    cublasSgemm('N', 'N', 2, 2, 2, 1.0f, host, 2, host, 2, 0.0f, host, 2);
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_NOT_INITIALIZED);
    float c = 0, s = 0, a = 3, b = 4;
    cublasSrotg(&a, &b, &c, &s);
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_NOT_INITIALIZED);
    // rotg replaces a with the length of (a, b), which would be 5 in magnitude here. Finding 3
    // shows that the refused call wrote nothing.
    EXPECT_EQ(a, 3.0f);
    for (float v : host) EXPECT_EQ(v, 0.0f);
}

TEST(Lifecycle, InitTwiceSucceedsAndShutdownKeepsAllocations) {
    EXPECT_EQ(cublasInit(), CUBLAS_STATUS_SUCCESS);
    Buffer<float> x(std::vector<float>{1, 2, 3});
    // Counted after x is allocated, so the number to be preserved includes its buffer.
    size_t live = vexorDevLiveCount();
    ASSERT_EQ(cublasShutdown(), CUBLAS_STATUS_SUCCESS);
    EXPECT_EQ(vexorDevLiveCount(), live);
    // The restart must come before the download and before x is released, because transfers and
    // frees are refused while the library is stopped.
    ASSERT_EQ(cublasInit(), CUBLAS_STATUS_SUCCESS);
    EXPECT_EQ(x.download(), (std::vector<float>{1, 2, 3}));
}

TEST(Lifecycle, GetErrorReturnsThePendingErrorOnceAndSuccessDoesNotClearIt) {
    Buffer<float> x(4);
    // Makes sure no error is left over from earlier, which would otherwise be taken for the one
    // provoked next.
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
    cublasSgemv('X', 2, 2, 1.0f, x.get(), 2, x.get(), 1, 0.0f, x.get(), 1);
    cublasSscal(4, 2.0f, x.get(), 1);  // succeeds
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_INVALID_VALUE);
    // The previous read cleared the error, so a second one finds none.
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
}

TEST(Lifecycle, ErrorsAreKeptPerThread) {
    Buffer<float> x(4);
    // The start value is neither of the statuses expected here, so a worker that stored nothing
    // would be noticed.
    cublasStatus seenByWorker = -1;
    std::thread worker([&] {
        cublasSgemv('X', 2, 2, 1.0f, x.get(), 2, x.get(), 1, 0.0f, x.get(), 1);
        seenByWorker = cublasGetError();
    });
    cublasSscal(8, 2.0f, x.get(), 1);  // past the end: this thread's own failure
    // seenByWorker may be read only after the join. The two calls can run in either order, and
    // each thread must still find just its own error.
    worker.join();
    EXPECT_EQ(seenByWorker, CUBLAS_STATUS_INVALID_VALUE);
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_EXECUTION_FAILED);
}

TEST(Memory, AllocChecksItsArguments) {
    struct Case {
        int n, elemSize;
        cublasStatus expected;
    };
    // INT_MAX x INT_MAX is about 4.6e18 bytes. That fits a 64-bit size_t but is more than a heap
    // can supply; in 32 bits the product wraps to 1, so the size has to be checked before it is
    // used.
    for (Case c : {Case{0, 4, CUBLAS_STATUS_INVALID_VALUE}, Case{-1, 4, CUBLAS_STATUS_INVALID_VALUE},
                   Case{4, 0, CUBLAS_STATUS_INVALID_VALUE}, Case{4, -8, CUBLAS_STATUS_INVALID_VALUE},
                   Case{INT_MAX, INT_MAX, CUBLAS_STATUS_ALLOC_FAILED}}) {
        // A non-null start value shows that a failed call sets the pointer to null rather than
        // leaving it alone.
        void* p = reinterpret_cast<void*>(1);
        EXPECT_EQ(cublasAlloc(c.n, c.elemSize, &p), c.expected) << c.n << " x " << c.elemSize;
        EXPECT_EQ(p, nullptr);
    }
    EXPECT_EQ(cublasAlloc(4, 4, nullptr), CUBLAS_STATUS_INVALID_VALUE);
}

TEST(Memory, AllocGivesZeroedHeapMemoryAndFreeReleasesOnlyStarts) {
    size_t live = vexorDevLiveCount();
    void* p = nullptr;
    ASSERT_EQ(cublasAlloc(5, 8, &p), CUBLAS_STATUS_SUCCESS);
    void* pin = nullptr;
    ASSERT_EQ(vexorDevPin(p, 40, &pin), 1);  // the heap holds all 40 bytes
    vexorDevUnpin(pin);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 64, 0u);
    // The bytes are read straight through the pointer, which works because this device memory is
    // directly readable by the host.
    for (int i = 0; i < 40; ++i) EXPECT_EQ(static_cast<unsigned char*>(p)[i], 0);

    int onStack = 0;
    // An address inside the block is refused and must leave the block allocated, since freeing p
    // itself still has to succeed below.
    EXPECT_EQ(cublasFree(static_cast<char*>(p) + 8), CUBLAS_STATUS_INVALID_VALUE);
    EXPECT_EQ(cublasFree(&onStack), CUBLAS_STATUS_INVALID_VALUE);
    EXPECT_EQ(cublasFree(nullptr), CUBLAS_STATUS_SUCCESS);
    EXPECT_EQ(cublasFree(p), CUBLAS_STATUS_SUCCESS);
    // Nothing is allocated between the two frees, so the address cannot have been handed out again
    // and must be unknown to the heap.
    EXPECT_EQ(cublasFree(p), CUBLAS_STATUS_INVALID_VALUE);
    EXPECT_EQ(vexorDevLiveCount(), live);
}

// Each thread keeps its own buffers; the products are large enough for OpenBLAS to split them
// over its own threads as well.
TEST(Concurrency, ThreadsComputeIndependently) {
    constexpr int kThreads = 8, kRounds = 20, kN = 257, kDim = 160;
    std::vector<std::thread> threads;
    // Each thread writes only its own element, so no lock is needed, and the main thread reads
    // them after the joins.
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it while the threads run.
        threads.emplace_back([t, &failures] {
            for (int round = 0; round < kRounds; ++round) {
                std::vector<double> x(kN, t + 1.0), y(kN, round);
                Buffer<double> dx(x), dy(y);
                cublasDaxpy(kN, 2.0, dx.get(), 1, dy.get(), 1);
                cublasDscal(kN, 0.5, dy.get(), 1);
                std::vector<double> out = dy.download();
                // Exact comparison is valid, as all values are small multiples of 0.5. For t = 2
                // and round = 5, y becomes 5 + 2 * 3 = 11 and then 5.5.
                for (double v : out) failures[t] += v != 0.5 * (round + 2.0 * (t + 1.0));
                Buffer<double> a(std::vector<double>(kDim * kDim, t + 1.0));
                Buffer<double> b(std::vector<double>(kDim * kDim, 0.5)), c(kDim * kDim);
                cublasDgemm('N', 'T', kDim, kDim, kDim, 1.0, a.get(), kDim, b.get(), kDim, 0.0, c.get(),
                            kDim);
                // Every element is a sum of 160 equal products, 160 * 0.5 * 3 = 240 for t = 2. All
                // partial sums are exact, so the result does not depend on how the work is split.
                for (double v : c.download()) failures[t] += v != kDim * 0.5 * (t + 1.0);
                // Errors are kept per thread, so each worker has to query its own; the main thread
                // would not see them.
                failures[t] += cublasGetError() != CUBLAS_STATUS_SUCCESS;
            }
        });
    }
    for (auto& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
}

}  // namespace
}  // namespace cublastest
