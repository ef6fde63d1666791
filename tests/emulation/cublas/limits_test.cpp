// Operands that fit their allocation but that OpenBLAS cannot address: it forms element offsets
// in 32-bit ints (the start of a negative-stride vector, rotm's loop bound n inc, and, to be
// safe, every other span of an operand), which wrap past INT_MAX. Such calls are refused and
// touch nothing.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>

#include "support.h"

namespace cublastest {
namespace {

// One allocation of a little more than 2^31 floats (8 GiB), granted lazily: it costs address
// space, not memory, since the refused calls touch none of it. Skipped where the heap cannot
// hand out that much (32-bit x86, small machines).
class Huge : public testing::Test {
protected:
    static constexpr int64_t kFloats = (int64_t{1} << 31) + (1 << 18);

    static void SetUpTestSuite() {
        void* p = nullptr;
        if (sizeof(void*) == 8 && cublasAlloc(static_cast<int>(kFloats / 2), 8, &p) == CUBLAS_STATUS_SUCCESS)
            huge_ = static_cast<float*>(p);
    }
    static void TearDownTestSuite() {
        cublasFree(huge_);
        huge_ = nullptr;
    }
    void SetUp() override {
        if (huge_ == nullptr) GTEST_SKIP() << "the heap does not hand out 8 GiB here";
    }

    // Whether the allocation still holds only zeros. Only the pages something has touched can
    // hold anything else, so those are the ones read (reading the rest would fault in 8 GiB).
    static bool untouched() {
        const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
        const auto begin = reinterpret_cast<uintptr_t>(huge_);
        const uintptr_t end = begin + static_cast<uintptr_t>(kFloats) * sizeof(float);
        const uintptr_t first = begin / page * page;
        std::vector<unsigned char> resident((end - first + page - 1) / page);
        if (mincore(reinterpret_cast<void*>(first), end - first, resident.data()) != 0) {
            ADD_FAILURE() << "mincore failed";
            return false;
        }
        for (size_t i = 0; i < resident.size(); ++i) {
            if ((resident[i] & 1) == 0) continue;
            auto* from = reinterpret_cast<const unsigned char*>(std::max(first + i * page, begin));
            auto* to = reinterpret_cast<const unsigned char*>(std::min(first + (i + 1) * page, end));
            if (std::any_of(from, to, [](unsigned char b) { return b != 0; })) return false;
        }
        return true;
    }

    static inline float* huge_ = nullptr;
};

struct LimitCase {
    const char* name;
    std::function<void(float* huge, float* small)> call;
};

// Strides and leading dimensions whose offsets pass INT_MAX for three elements or columns
// while the footprint stays inside the allocation.
constexpr int kPastHalf = (1 << 30) + 1;         // (3 - 1) x kPastHalf > INT_MAX
constexpr int kComplexPastHalf = (1 << 29) + 1;  // the same in floats for complex elements
constexpr int kPacked = 1 << 16;                 // n (n + 1) / 2 > INT_MAX
constexpr int kSmall = kPacked;                  // floats of the small operand

cuComplex* cx(float* p) { return reinterpret_cast<cuComplex*>(p); }
const float kRotation[5] = {-1, 0.5f, 0.25f, -0.25f, 0.5f};
const cuComplex kOne{1, 0};

// One row per routine (several where the routine forms more than one kind of offset): the
// offending operand lies in the large allocation, the others in a small one.
const LimitCase kLimitCases[] = {
    // Level 1: the start of a negative-stride vector; rotm's n inc; positive strides whose span
    // passes INT_MAX.
    {"isamax, stride past half", [](float* h, float*) { cublasIsamax(3, h, kPastHalf); }},
    {"isamin, stride past half", [](float* h, float*) { cublasIsamin(3, h, kPastHalf); }},
    {"icamax, stride past half", [](float* h, float*) { cublasIcamax(3, cx(h), kComplexPastHalf); }},
    {"icamin, stride past half", [](float* h, float*) { cublasIcamin(3, cx(h), kComplexPastHalf); }},
    {"saxpy", [](float* h, float* s) { cublasSaxpy(3, 2, s, 1, h, -kPastHalf); }},
    {"caxpy", [](float* h, float* s) { cublasCaxpy(3, kOne, cx(h), -kComplexPastHalf, cx(s), 1); }},
    {"scopy", [](float* h, float* s) { cublasScopy(3, s, 1, h, -kPastHalf); }},
    {"ccopy", [](float* h, float* s) { cublasCcopy(3, cx(s), 1, cx(h), -kComplexPastHalf); }},
    {"sswap", [](float* h, float* s) { cublasSswap(3, h, -kPastHalf, s, 1); }},
    {"cswap", [](float* h, float* s) { cublasCswap(3, cx(s), 1, cx(h), -kComplexPastHalf); }},
    {"sscal, stride past half", [](float* h, float*) { cublasSscal(3, 2, h, kPastHalf); }},
    {"cscal, stride past half", [](float* h, float*) { cublasCscal(3, kOne, cx(h), kComplexPastHalf); }},
    {"csscal, stride past half", [](float* h, float*) { cublasCsscal(3, 2, cx(h), kComplexPastHalf); }},
    {"srot", [](float* h, float* s) { cublasSrot(3, s, 1, h, -kPastHalf, 0.6f, 0.8f); }},
    {"csrot", [](float* h, float* s) { cublasCsrot(3, cx(h), -kComplexPastHalf, cx(s), 1, 0.6f, 0.8f); }},
    {"crot", [](float* h, float* s) { cublasCrot(3, cx(s), 1, cx(h), -kComplexPastHalf, 0.6f, kOne); }},
    {"srotm, negative stride", [](float* h, float* s) { cublasSrotm(3, s, 1, h, -kPastHalf, kRotation); }},
    {"srotm, n inc past INT_MAX",
     [](float* h, float*) { cublasSrotm(3, h, 1 << 30, h + 1, 1 << 30, kRotation); }},
    {"srotm over INT_MAX elements", [](float* h, float*) { cublasSrotm(INT_MAX, h, 1, h, 1, kRotation); }},

    // Level 2: vectors as above, and ld times the columns of dense and band storage, n (n + 1) / 2
    // of packed storage.
    {"sgemv, y", [](float* h, float* s) { cublasSgemv('N', 3, 3, 1, s, 3, s, 1, 0, h, -kPastHalf); }},
    {"sgemv, x", [](float* h, float* s) { cublasSgemv('T', 3, 3, 1, s, 3, h, -kPastHalf, 0, s, 1); }},
    {"sgemv, A", [](float* h, float* s) { cublasSgemv('N', 1, 3, 1, h, kPastHalf, s, 1, 0, s, 1); }},
    {"sgbmv, band A",
     [](float* h, float* s) { cublasSgbmv('N', 3, 3, 0, 0, 1, h, kPastHalf, s, 1, 0, s, 1); }},
    {"sgbmv, x", [](float* h, float* s) { cublasSgbmv('N', 3, 3, 1, 1, 1, s, 3, h, -kPastHalf, 0, s, 1); }},
    {"sger, A", [](float* h, float* s) { cublasSger(1, 3, 1, s, 1, s, 1, h, kPastHalf); }},
    {"sger, y", [](float* h, float* s) { cublasSger(3, 3, 1, s, 1, h, -kPastHalf, s, 3); }},
    {"ssymv, A", [](float* h, float* s) { cublasSsymv('U', 3, 1, h, kPastHalf, s, 1, 0, s, 1); }},
    {"ssymv, y", [](float* h, float* s) { cublasSsymv('L', 3, 1, s, 3, s, 1, 0, h, -kPastHalf); }},
    {"ssbmv, band A", [](float* h, float* s) { cublasSsbmv('U', 3, 0, 1, h, kPastHalf, s, 1, 0, s, 1); }},
    {"ssbmv, x", [](float* h, float* s) { cublasSsbmv('L', 3, 1, 1, s, 2, h, -kPastHalf, 0, s, 1); }},
    {"sspmv, packed A", [](float* h, float* s) { cublasSspmv('U', kPacked, 1, h, s, 1, 0, s, 1); }},
    {"sspmv, y", [](float* h, float* s) { cublasSspmv('L', 3, 1, s, s, 1, 0, h, -kPastHalf); }},
    {"ssyr, A", [](float* h, float* s) { cublasSsyr('U', 3, 1, s, 1, h, kPastHalf); }},
    {"ssyr, x", [](float* h, float* s) { cublasSsyr('L', 3, 1, h, -kPastHalf, s, 3); }},
    {"ssyr2, A", [](float* h, float* s) { cublasSsyr2('U', 3, 1, s, 1, s, 1, h, kPastHalf); }},
    {"ssyr2, y", [](float* h, float* s) { cublasSsyr2('L', 3, 1, s, 1, h, -kPastHalf, s, 3); }},
    {"sspr, packed A", [](float* h, float* s) { cublasSspr('U', kPacked, 1, s, 1, h); }},
    {"sspr, x", [](float* h, float* s) { cublasSspr('L', 3, 1, h, -kPastHalf, s); }},
    {"sspr2, packed A", [](float* h, float* s) { cublasSspr2('L', kPacked, 1, s, 1, s, 1, h); }},
    {"sspr2, x", [](float* h, float* s) { cublasSspr2('U', 3, 1, h, -kPastHalf, s, 1, s); }},
    {"strmv, A", [](float* h, float* s) { cublasStrmv('U', 'N', 'N', 3, h, kPastHalf, s, 1); }},
    {"strmv, x", [](float* h, float* s) { cublasStrmv('L', 'T', 'U', 3, s, 3, h, -kPastHalf); }},
    {"strsv, A", [](float* h, float* s) { cublasStrsv('L', 'N', 'U', 3, h, kPastHalf, s, 1); }},
    {"strsv, x", [](float* h, float* s) { cublasStrsv('U', 'T', 'U', 3, s, 3, h, -kPastHalf); }},
    {"stbmv, band A", [](float* h, float* s) { cublasStbmv('U', 'N', 'N', 3, 0, h, kPastHalf, s, 1); }},
    {"stbmv, x", [](float* h, float* s) { cublasStbmv('L', 'N', 'U', 3, 1, s, 2, h, -kPastHalf); }},
    {"stbsv, band A", [](float* h, float* s) { cublasStbsv('L', 'T', 'U', 3, 0, h, kPastHalf, s, 1); }},
    {"stbsv, x", [](float* h, float* s) { cublasStbsv('U', 'N', 'U', 3, 1, s, 2, h, -kPastHalf); }},
    {"stpmv, packed A", [](float* h, float* s) { cublasStpmv('U', 'N', 'N', kPacked, h, s, 1); }},
    {"stpmv, x", [](float* h, float* s) { cublasStpmv('L', 'N', 'U', 3, s, h, -kPastHalf); }},
    {"stpsv, packed A", [](float* h, float* s) { cublasStpsv('L', 'T', 'U', kPacked, h, s, 1); }},
    {"stpsv, x", [](float* h, float* s) { cublasStpsv('U', 'N', 'U', 3, s, h, -kPastHalf); }},

    // Level 3: ld times the columns of each matrix, in the shape its options give it.
    {"sgemm, C", [](float* h, float* s) { cublasSgemm('N', 'N', 1, 3, 1, 1, s, 1, s, 1, 0, h, kPastHalf); }},
    {"sgemm, A transposed",
     [](float* h, float* s) { cublasSgemm('T', 'N', 3, 1, 1, 1, h, kPastHalf, s, 1, 0, s, 3); }},
    {"sgemm, B", [](float* h, float* s) { cublasSgemm('N', 'N', 1, 3, 1, 1, s, 1, h, kPastHalf, 0, s, 1); }},
    {"cgemm, C",
     [](float* h,
        float*
            s) { cublasCgemm('N', 'N', 1, 3, 1, kOne, cx(s), 1, cx(s), 1, kOne, cx(h), kComplexPastHalf); }},
    {"ssymm, B", [](float* h, float* s) { cublasSsymm('L', 'U', 1, 3, 1, s, 1, h, kPastHalf, 0, s, 1); }},
    {"ssymm, A on the right",
     [](float* h, float* s) { cublasSsymm('R', 'L', 1, 3, 1, h, kPastHalf, s, 1, 0, s, 1); }},
    {"ssyrk, A", [](float* h, float* s) { cublasSsyrk('U', 'N', 1, 3, 1, h, kPastHalf, 0, s, 1); }},
    {"ssyrk, C", [](float* h, float* s) { cublasSsyrk('L', 'T', 3, 1, 1, s, 1, 0, h, kPastHalf); }},
    {"ssyr2k, B", [](float* h, float* s) { cublasSsyr2k('U', 'N', 1, 3, 1, s, 1, h, kPastHalf, 0, s, 1); }},
    {"strmm, B", [](float* h, float* s) { cublasStrmm('L', 'U', 'N', 'N', 1, 3, 1, s, 1, h, kPastHalf); }},
    {"strsm, A on the right",
     [](float* h, float* s) { cublasStrsm('R', 'L', 'N', 'U', 1, 3, 1, h, kPastHalf, s, 1); }},
    {"strsm, B", [](float* h, float* s) { cublasStrsm('L', 'U', 'T', 'U', 1, 3, 1, s, 1, h, kPastHalf); }},
};

TEST_F(Huge, OperandsPastIntOffsetsAreRefused) {
    const std::vector<float> ones(kSmall, 1.0f);
    Buffer<float> small(ones);
    ASSERT_TRUE(untouched());
    for (const LimitCase& k : kLimitCases) {
        k.call(huge_, small.get());
        EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_EXECUTION_FAILED) << k.name;
        EXPECT_TRUE(untouched()) << k.name;
        EXPECT_TRUE(small.download() == ones) << k.name;
    }
}

// Just inside the limit the call runs: a stride whose count + 1 steps fit in an int.
TEST_F(Huge, OperandsWithinIntOffsetsRun) {
    constexpr int kStride = INT_MAX / 3;  // 3 steps fit
    Buffer<float> small(std::vector<float>{1, 2});
    cublasScopy(2, small.get(), 1, huge_, -kStride);
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
    std::vector<float> copied(2);
    ASSERT_EQ(cublasGetVector(1, sizeof(float), huge_ + kStride, 1, &copied[0], 1), CUBLAS_STATUS_SUCCESS);
    ASSERT_EQ(cublasGetVector(1, sizeof(float), huge_, 1, &copied[1], 1), CUBLAS_STATUS_SUCCESS);
    EXPECT_EQ(copied, (std::vector<float>{1, 2}));
    const std::vector<float> zero(2, 0.0f);
    ASSERT_EQ(cublasSetVector(1, sizeof(float), zero.data(), 1, huge_ + kStride, 1), CUBLAS_STATUS_SUCCESS);
    ASSERT_EQ(cublasSetVector(1, sizeof(float), zero.data(), 1, huge_, 1), CUBLAS_STATUS_SUCCESS);
    EXPECT_TRUE(untouched());
}

// The transfers are the stand-in's own copies, in size_t: a strided vector spanning more than
// 2^31 elements moves where its strides say.
TEST_F(Huge, TransfersSpanMoreThanIntOffsets) {
    const std::vector<float> host = {3, 4, 5};
    ASSERT_EQ(cublasSetVector(3, sizeof(float), host.data(), 1, huge_, 1 << 30), CUBLAS_STATUS_SUCCESS);
    std::vector<float> back(3);
    ASSERT_EQ(cublasGetVector(3, sizeof(float), huge_, 1 << 30, back.data(), 1), CUBLAS_STATUS_SUCCESS);
    EXPECT_EQ(back, host);
    std::vector<float> last(1);
    ASSERT_EQ(cublasGetVector(1, sizeof(float), huge_ + (int64_t{2} << 30), 1, last.data(), 1),
              CUBLAS_STATUS_SUCCESS);
    EXPECT_EQ(last[0], 5.0f);
    const std::vector<float> zero(3, 0.0f);
    ASSERT_EQ(cublasSetVector(3, sizeof(float), zero.data(), 1, huge_, 1 << 30), CUBLAS_STATUS_SUCCESS);
    EXPECT_TRUE(untouched());
}

}  // namespace
}  // namespace cublastest
