// The CUFFT stand-in called from many threads at once: plans made, run and destroyed in
// parallel, one plan run by several threads (some on buffers that need its unaligned form),
// and a plan destroyed while other threads run it.
#include <atomic>
#include <functional>
#include <set>
#include <thread>

#include "cufft_test_support.h"

namespace cufft_test {
namespace {

constexpr int kThreads = 8;

void runThreads(int count, const std::function<void(int)>& body) {
    std::vector<std::thread> threads;
    for (int t = 0; t < count; ++t) threads.emplace_back(body, t);
    for (std::thread& thread : threads) thread.join();
}

TEST(CufftThreads, ParallelPlansGiveRightResultsAndDistinctIds) {
    const Geometry sizes[] = {{1, {17}, 3}, {1, {12}, 1}, {2, {5, 8}, 1}, {3, {3, 4, 5}, 1}, {2, {1, 7}, 1}};
    const Family families[] = {Family::complexToComplex, Family::realToComplex, Family::complexToReal};
    constexpr int kRounds = 12;
    std::vector<std::vector<cufftHandle>> ids(kThreads);
    runThreads(kThreads, [&](int t) {
        for (int round = 0; round < kRounds; ++round) {
            const int pick = t * kRounds + round;
            const Geometry& g = sizes[pick % 5];
            const Family family = families[pick % 3];
            const bool inPlace = pick % 2 == 0;
            const int direction = pick % 4 < 2 ? CUFFT_FORWARD : CUFFT_INVERSE;
            cufftHandle id = 0;
            if (pick % 7 < 3) {
                checkAgainstNaive<float>(family, g, inPlace, direction, pick, &id);
            } else {
                checkAgainstNaive<double>(family, g, inPlace, direction, pick, &id);
            }
            ids[t].push_back(id);
        }
    });
    std::set<cufftHandle> distinct;
    for (const auto& perThread : ids) distinct.insert(perThread.begin(), perThread.end());
    EXPECT_EQ(distinct.size(), static_cast<size_t>(kThreads * kRounds));
    EXPECT_GT(*distinct.begin(), 0);
}

TEST(CufftThreads, OnePlanServesManyThreadsAtOnce) {
    const Geometry g{1, {2048}, 16};  // threaded
    const Family family = Family::complexToComplex;
    const std::vector<Value> x = randomValues(g.rows() * g.last(), true, 11);
    cufftHandle plan;
    ASSERT_EQ(makePlan(g, CUFFT_C2C, &plan), CUFFT_SUCCESS);
    TransformBuffers<float> first(family, g, false);
    store(first.in, x, first.inRows);
    ASSERT_EQ(cufftExecC2C(plan, reinterpret_cast<cufftComplex*>(first.in),
                           reinterpret_cast<cufftComplex*>(first.out), CUFFT_FORWARD),
              CUFFT_SUCCESS);
    const std::vector<Value> reference = load(first.out, first.outRows);

    // Odd threads run on buffers off FFTW's alignment, so they race to make that plan form.
    runThreads(kThreads, [&](int t) {
        const size_t offset = t % 2 == 1 ? sizeof(cufftComplex) : 0;
        for (int round = 0; round < 6; ++round) {
            TransformBuffers<float> buffers(family, g, t % 4 >= 2, offset, offset);
            store(buffers.in, x, buffers.inRows);
            EXPECT_EQ(cufftExecC2C(plan, reinterpret_cast<cufftComplex*>(buffers.in),
                                   reinterpret_cast<cufftComplex*>(buffers.out), CUFFT_FORWARD),
                      CUFFT_SUCCESS);
            EXPECT_LT(relativeError(load(buffers.out, buffers.outRows), reference),
                      Precision<float>::tolerance);
        }
    });
    EXPECT_EQ(cufftDestroy(plan), CUFFT_SUCCESS);
}

// Every transform either runs to a right result or finds the plan gone; none crashes or
// reads freed FFTW plans (the sanitizer build would tell).
TEST(CufftThreads, DestroyWhileOthersRunThePlan) {
    const Geometry g{1, {256}, 4};
    const Family family = Family::realToComplex;
    const Example example = exampleFor(family, g, CUFFT_FORWARD, 5);
    cufftHandle plan;
    ASSERT_EQ(makePlan(g, CUFFT_D2Z, &plan), CUFFT_SUCCESS);
    std::atomic<int> started{0};
    std::atomic<bool> destroyed{false};
    std::thread destroyer([&] {
        while (started.load() < kThreads) std::this_thread::yield();
        EXPECT_EQ(cufftDestroy(plan), CUFFT_SUCCESS);
        destroyed = true;
    });
    runThreads(kThreads, [&](int t) {
        TransformBuffers<double> buffers(family, g, t % 2 == 0);
        bool counted = false;
        for (;;) {
            bool wasDestroyed = destroyed.load();
            store(buffers.in, example.input, buffers.inRows);
            cufftResult result =
                cufftExecD2Z(plan, buffers.in, reinterpret_cast<cufftDoubleComplex*>(buffers.out));
            if (result == CUFFT_INVALID_PLAN) break;
            EXPECT_FALSE(wasDestroyed) << "ran after the plan was destroyed";
            EXPECT_EQ(result, CUFFT_SUCCESS);
            EXPECT_LT(relativeError(load(buffers.out, buffers.outRows), example.want),
                      Precision<double>::tolerance);
            if (!counted) started++;
            counted = true;
        }
    });
    destroyer.join();
    EXPECT_EQ(cufftDestroy(plan), CUFFT_INVALID_PLAN);
}

}  // namespace
}  // namespace cufft_test
