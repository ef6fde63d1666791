// Calls racing cublasFree on one of their operands.
#include <atomic>
#include <functional>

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

}  // namespace
}  // namespace cublastest
