// The CUFFT stand-in at the limits of the process: no thread can be started, the address space
// left is smaller than what FFTW's planner would take, the largest plans FFTW can index, and
// plans of ever new sizes. Each process-limit case runs in a child of its own (a death test
// that must exit 0), with a watchdog that turns a hang into a failure.
#include <fftw3.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "cufft_test_support.h"
#include "../process_limits.h"

namespace cufft_test {
namespace {

using process_limits::addressSpaceCanBeLowered;
using process_limits::inChild;
using process_limits::limitAddressSpace;
using process_limits::unlimitAddressSpace;

// With no room left for a thread's stack, a threaded transform runs on the threads there are
// (here the caller alone) and gives the result it gives with all of them.
TEST(CufftLimits, ThreadedTransformFinishesWhenNoThreadCanStart) {
    if (!addressSpaceCanBeLowered()) GTEST_SKIP() << "the sanitizers need their address space";
    inChild([] {
        const Geometry g{1, {1 << 16}, 4};  // threaded
        cufftHandle plan;
        if (makePlan(g, CUFFT_C2C, &plan) != CUFFT_SUCCESS) return 1;
        TransformBuffers<float> alone(Family::complexToComplex, g, false);
        TransformBuffers<float> all(Family::complexToComplex, g, false);
        store(alone.in, randomValues(g.rows() * g.last(), true, 9), alone.inRows);
        std::memcpy(all.in, alone.in, alone.inBytes);
        limitAddressSpace(1 << 20);
        cufftResult result = cufftExecC2C(plan, reinterpret_cast<cufftComplex*>(alone.in),
                                          reinterpret_cast<cufftComplex*>(alone.out), CUFFT_FORWARD);
        unlimitAddressSpace();
        if (result != CUFFT_SUCCESS) return 2;
        if (cufftExecC2C(plan, reinterpret_cast<cufftComplex*>(all.in), reinterpret_cast<cufftComplex*>(all.out),
                         CUFFT_FORWARD) != CUFFT_SUCCESS)
            return 3;
        return std::memcmp(alone.out, all.out, alone.outBytes) == 0 ? 0 : 4;
    });
}

// FFTW allocates buffers as it runs a prime size it has no codelet for (some 62 MB a transform
// of 4000037 points) and aborts the process when one cannot be had. Sixteen threads running such
// a plan at once with 256 MiB of room left wait for each other instead (they aborted it before);
// each runs and succeeds.
TEST(CufftLimits, ConcurrentTransformsWaitForTheirBuffers) {
    if (!addressSpaceCanBeLowered()) GTEST_SKIP() << "the sanitizers need their address space";
    inChild([] {
        const int n = 4000037, threads = 16;
        cufftHandle plan;
        if (cufftPlan1d(&plan, n, CUFFT_C2C, 1) != CUFFT_SUCCESS) return 1;
        std::vector<std::unique_ptr<DeviceBuffer>> data;
        for (int t = 0; t < threads; ++t)
            data.push_back(std::make_unique<DeviceBuffer>(n * sizeof(cufftComplex)));
        std::mutex lock;
        std::condition_variable go;
        int ready = 0;
        bool limited = false;
        std::atomic<int> failures{0};
        auto run = [&](int t) {
            cufftComplex* at = data[t]->at<cufftComplex>();
            return cufftExecC2C(plan, at, at, CUFFT_FORWARD);
        };
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([&, t] {
                failures += run(t) != CUFFT_SUCCESS;  // before the limit: starts what a thread starts
                {
                    std::unique_lock guard(lock);
                    ++ready;
                    go.notify_all();
                    go.wait(guard, [&] { return limited; });
                }
                failures += run(t) != CUFFT_SUCCESS;
            });
        }
        {
            std::unique_lock guard(lock);
            go.wait(guard, [&] { return ready == threads; });
            limitAddressSpace(size_t{256} << 20);
            limited = true;
        }
        go.notify_all();
        for (std::thread& w : workers) w.join();
        unlimitAddressSpace();
        if (failures != 0) return 2;
        return cufftDestroy(plan) == CUFFT_SUCCESS ? 0 : 3;
    });
}

// FFTW's planner aborts the process when it cannot allocate. Planning a prime of 20000003
// points maps over 3 GB at its peak (2 GB of it written), a power of two of about the same
// size some 400 MB: with 2 GB left the first is refused and the process lives on, while plans
// that fit are made and run.
TEST(CufftLimits, PlanWhosePlannerWouldNotFitIsRefused) {
    if (!addressSpaceCanBeLowered()) GTEST_SKIP() << "the sanitizers need their address space";
    inChild([] {
        DeviceBuffer data(1000003 * sizeof(cufftComplex));
        if (data.at() == nullptr) return 1;
        limitAddressSpace(size_t{2} << 30);
        cufftHandle plan = 777;
        if (cufftPlan1d(&plan, 20000003, CUFFT_C2C, 1) != CUFFT_ALLOC_FAILED || plan != 777) return 2;
        if (cufftPlan1d(&plan, 1 << 24, CUFFT_C2C, 1) != CUFFT_SUCCESS) return 3;
        if (cufftDestroy(plan) != CUFFT_SUCCESS) return 4;
        if (cufftPlan1d(&plan, 1000003, CUFFT_C2C, 1) != CUFFT_SUCCESS) return 5;
        if (cufftExecC2C(plan, data.at<cufftComplex>(), data.at<cufftComplex>(), CUFFT_FORWARD) != CUFFT_SUCCESS)
            return 6;
        return cufftDestroy(plan) == CUFFT_SUCCESS ? 0 : 7;
    });
}

// Buffers of just under 2^31 reals, the most FFTW's int arithmetic indexes, are planned: the
// refusal of larger ones (errors_test) stops at the limit. The planning arrays are 8 GB each but
// never touched, which needs a 64-bit address space the sanitizers leave whole.
TEST(CufftLimits, LargestPlansFftwCanIndexAreMade) {
    if (sizeof(void*) == 4 || !addressSpaceCanBeLowered()) GTEST_SKIP() << "needs 16 GB of address space";
    const std::pair<Geometry, cufftType> largest[] = {{{2, {1 << 15, (1 << 15) - 1}, 1}, CUFFT_C2C},
                                                       {{2, {(1 << 15) - 1, 1 << 16}, 1}, CUFFT_R2C},
                                                       {{3, {1024, 1024, 2045}, 1}, CUFFT_C2R}};
    for (const auto& [g, kind] : largest) {
        SCOPED_TRACE(g.describe() + " kind " + std::to_string(kind));
        cufftHandle plan;
        cufftResult made = makePlan(g, kind, &plan);
        // The planner's estimate is held against the memory available now, which a busy or
        // small machine may not have; the size limit is what this test is about.
        if (made == CUFFT_ALLOC_FAILED) GTEST_SKIP() << "not enough memory available here to plan " << g.describe();
        ASSERT_EQ(made, CUFFT_SUCCESS);
        EXPECT_EQ(cufftDestroy(plan), CUFFT_SUCCESS);
    }
}

// Bytes of what FFTW's planner has learned, in both precisions.
size_t wisdomBytes() {
    size_t bytes = 0;
    for (char* wisdom : {fftw_export_wisdom_to_string(), fftwf_export_wisdom_to_string()}) {
        bytes += std::strlen(wisdom);
        std::free(wisdom);
    }
    return bytes;
}

// FFTW keeps what it learned about a problem after its plan is gone. Planning and destroying
// thousands of distinct sizes holds no more wisdom at the end than after the first few
// hundred (the sizes grow, so a little more per size), while a size planned over and over
// stays learned (its wisdom does not change).
TEST(CufftLimits, EverNewSizesDoNotAccumulateWisdom) {
    auto planAndDestroy = [](int n, cufftType kind) {
        cufftHandle plan;
        ASSERT_EQ(cufftPlan1d(&plan, n, kind, 1), CUFFT_SUCCESS) << n;
        ASSERT_EQ(cufftDestroy(plan), CUFFT_SUCCESS);
    };
    constexpr int kFirst = 17;
    constexpr int kEarly = 300, kLate = 1200;
    size_t early = 0, late = 0;
    for (int n = kFirst; n < kFirst + kLate; ++n) {
        planAndDestroy(n, n % 2 == 0 ? CUFFT_C2C : CUFFT_D2Z);
        size_t& most = n < kFirst + kEarly ? early : late;
        if (n % 20 == 0) most = std::max(most, wisdomBytes());
    }
    EXPECT_LT(late, 2 * early) << "most wisdom over the first " << kEarly << " sizes: " << early;

    cufftHandle kept;
    ASSERT_EQ(cufftPlan1d(&kept, 1000, CUFFT_Z2Z, 1), CUFFT_SUCCESS);
    const size_t learned = wisdomBytes();
    for (int round = 0; round < 1000; ++round) planAndDestroy(1000, CUFFT_Z2Z);
    EXPECT_EQ(wisdomBytes(), learned);
    EXPECT_EQ(cufftDestroy(kept), CUFFT_SUCCESS);
}

}  // namespace
}  // namespace cufft_test
