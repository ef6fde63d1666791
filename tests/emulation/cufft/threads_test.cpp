// The CUFFT stand-in called from many threads at once: plans made, run and destroyed in
// parallel, one plan run by several threads (some on buffers that need its unaligned form),
// a plan destroyed while other threads run it, and a buffer freed while a transform runs on it.
#include <atomic>
#include <cstdint>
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

// The plan's own result for `x`, out of place: what every later run of it must give.
template <typename Real>
std::vector<Value> resultOf(cufftHandle plan, Family family, const Geometry& g, const std::vector<Value>& x) {
    TransformBuffers<Real> buffers(family, g, false);
    store(buffers.in, x, buffers.inRows);
    EXPECT_EQ(execKind(kindOf<Real>(family), plan, buffers.in, buffers.out), CUFFT_SUCCESS);
    return load(buffers.out, buffers.outRows);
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
    const std::vector<Value> reference = resultOf<float>(plan, family, g, x);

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
// reads freed FFTW plans (the sanitizer builds would tell). Short transforms let the destroy
// fall between them, threaded ones mostly during one; threads on buffers off FFTW's alignment
// make the plan's unaligned form while it is being destroyed. Many rounds, each a new plan,
// let the destroy fall at many points of the transforms.
class DestroyWhileOthersRunThePlan : public ::testing::TestWithParam<Geometry> {};

TEST_P(DestroyWhileOthersRunThePlan, RunningTransformsFinish) {
    constexpr int kRounds = 25;
    const Geometry g = GetParam();
    const Family family = Family::realToComplex;
    const std::vector<Value> x = randomValues(g.rows() * g.last(), false, 5);
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        cufftHandle plan;
        ASSERT_EQ(makePlan(g, CUFFT_D2Z, &plan), CUFFT_SUCCESS);
        const std::vector<Value> want = resultOf<double>(plan, family, g, x);
        std::atomic<int> started{0};
        std::atomic<bool> destroyed{false};
        std::thread destroyer([&] {
            // Later rounds destroy sooner, before some threads have run at all.
            while (started.load() < kThreads - round % kThreads) std::this_thread::yield();
            EXPECT_EQ(cufftDestroy(plan), CUFFT_SUCCESS);
            destroyed = true;
        });
        runThreads(kThreads, [&](int t) {
            const size_t offset = t % 4 == 3 ? sizeof(double) : 0;  // off FFTW's alignment
            TransformBuffers<double> buffers(family, g, t % 2 == 0, offset, offset);
            started++;
            for (;;) {
                bool wasDestroyed = destroyed.load();
                store(buffers.in, x, buffers.inRows);
                cufftResult result =
                    cufftExecD2Z(plan, buffers.in, reinterpret_cast<cufftDoubleComplex*>(buffers.out));
                if (result == CUFFT_INVALID_PLAN) break;
                EXPECT_FALSE(wasDestroyed) << "ran after the plan was destroyed";
                ASSERT_EQ(result, CUFFT_SUCCESS);
                EXPECT_LT(relativeError(load(buffers.out, buffers.outRows), want), Precision<double>::tolerance);
            }
        });
        destroyer.join();
        EXPECT_EQ(cufftDestroy(plan), CUFFT_INVALID_PLAN);
    }
}

INSTANTIATE_TEST_SUITE_P(CufftThreads, DestroyWhileOthersRunThePlan,
                         ::testing::Values(Geometry{1, {256}, 4}, Geometry{1, {1 << 15}, 2}));

// One thread transforms out of a buffer that another frees as soon as the transform has been
// called, then takes the memory back and scribbles on it. The free waits for the transform,
// so the transform either saw the buffer whole (the same result as on a buffer of its own),
// not at all (refused, its output untouched), or came after the free and found the memory
// taken back at the same place; without the wait it would read unmapped or overwritten
// memory. Many rounds let the free fall at many points of the transform.
TEST(CufftThreads, FreeWaitsForATransformOnTheBuffer) {
    const Geometry g{1, {1 << 22}, 1};  // 32 MiB: past glibc's largest threshold, so freed is unmapped
    const Family family = Family::complexToComplex;
    cufftHandle plan;
    ASSERT_EQ(makePlan(g, CUFFT_C2C, &plan), CUFFT_SUCCESS);
    TransformBuffers<float> reference(family, g, false);
    store(reference.in, randomValues(g.rows() * g.last(), true, 3), reference.inRows);
    ASSERT_EQ(cufftExecC2C(plan, reinterpret_cast<cufftComplex*>(reference.in),
                           reinterpret_cast<cufftComplex*>(reference.out), CUFFT_FORWARD),
              CUFFT_SUCCESS);
    const size_t bytes = reference.inBytes;

    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        void* in = vexorDevAlloc(bytes);
        ASSERT_NE(in, nullptr);
        std::memcpy(in, reference.in, bytes);
        DeviceBuffer out(bytes);
        std::atomic<bool> called{false};
        void* taken = nullptr;
        std::thread freer([&] {
            while (!called.load()) std::this_thread::yield();
            EXPECT_EQ(vexorDevFree(in), 0);
            taken = vexorDevAlloc(bytes);
            if (taken != nullptr) std::memset(taken, 0xff, bytes);
        });
        called = true;
        cufftResult result =
            cufftExecC2C(plan, static_cast<cufftComplex*>(in), out.at<cufftComplex>(), CUFFT_FORWARD);
        freer.join();
        // The memory taken back may sit where the freed buffer was: a transform that came after
        // the free then ran, rightly, on that new allocation and whatever it held.
        auto start = reinterpret_cast<uintptr_t>(in), back = reinterpret_cast<uintptr_t>(taken);
        bool reused = taken != nullptr && back < start + bytes && start < back + bytes;
        if (result == CUFFT_EXEC_FAILED) {
            EXPECT_TRUE(out.untouched());
        } else {
            EXPECT_EQ(result, CUFFT_SUCCESS);
            if (!reused) {
                EXPECT_EQ(std::memcmp(out.at(), reference.out, bytes), 0) << "transform saw the freed buffer";
            }
        }
        vexorDevFree(taken);
    }
    EXPECT_EQ(cufftDestroy(plan), CUFFT_SUCCESS);
}

}  // namespace
}  // namespace cufft_test
