// Results of the CUFFT stand-in against a direct-sum DFT, round trips on sizes large enough
// for threaded execution, and buffers off FFTW's SIMD alignment.
#include "cufft_test_support.h"

namespace cufft_test {
namespace {

// Odd and prime sizes, sizes of 1, batches, and every dimension in turn the short one.
const Geometry kGeometries[] = {
    {1, {1}, 1},       {1, {2}, 1},       {1, {3}, 1},       {1, {5}, 1},        {1, {7}, 1},
    {1, {8}, 1},       {1, {12}, 1},      {1, {17}, 1},      {1, {1}, 3},        {1, {5}, 4},
    {1, {8}, 3},       {1, {17}, 2},      {2, {1, 1}, 1},    {2, {1, 7}, 1},     {2, {7, 1}, 1},
    {2, {2, 3}, 1},    {2, {5, 8}, 1},    {2, {12, 17}, 1},  {2, {17, 2}, 1},    {3, {1, 1, 1}, 1},
    {3, {2, 3, 5}, 1}, {3, {5, 1, 7}, 1}, {3, {8, 7, 2}, 1}, {3, {1, 17, 3}, 1}, {3, {3, 12, 17}, 1},
    {3, {7, 2, 1}, 1},
};

template <typename Real>
class Transforms : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Transforms, Precisions);

struct Run {
    Family family;
    int direction;
};
const Run kRuns[] = {{Family::complexToComplex, CUFFT_FORWARD},
                     {Family::complexToComplex, CUFFT_INVERSE},
                     {Family::realToComplex, CUFFT_FORWARD},
                     {Family::complexToReal, CUFFT_FORWARD}};

TYPED_TEST(Transforms, MatchDirectSum) {
    unsigned seed = 1;
    for (const Geometry& g : kGeometries) {
        for (const Run& run : kRuns) {
            for (bool inPlace : {false, true}) {
                SCOPED_TRACE(g.describe() + " kind " + std::to_string(kindOf<TypeParam>(run.family)) +
                             " direction " + std::to_string(run.direction) +
                             (inPlace ? " in place" : " out of place"));
                checkAgainstNaive<TypeParam>(run.family, g, inPlace, run.direction, seed++);
            }
        }
    }
}

// Forward then inverse gives N times the input, here on sizes that run on several threads.
TYPED_TEST(Transforms, RoundTripsScaleByN) {
    using Real = TypeParam;
    const Geometry sizes[] = {{1, {1 << 16}, 1}, {1, {1000}, 40}, {2, {256, 192}, 1}, {3, {32, 30, 33}, 1}};
    // Each pair: the forward transform, then the one that undoes it.
    const Run pairs[][2] = {
        {{Family::complexToComplex, CUFFT_FORWARD}, {Family::complexToComplex, CUFFT_INVERSE}},
        {{Family::realToComplex, CUFFT_FORWARD}, {Family::complexToReal, CUFFT_FORWARD}}};
    for (const Geometry& g : sizes) {
        for (const auto& pair : pairs) {
            for (bool inPlace : {false, true}) {
                SCOPED_TRACE(g.describe() + " kind " + std::to_string(kindOf<Real>(pair[0].family)) +
                             (inPlace ? " in place" : " out of place"));
                TransformBuffers<Real> buffers(pair[0].family, g, inPlace);
                const std::vector<Value> x =
                    randomValues(g.rows() * g.last(), pair[0].family == Family::complexToComplex, 7);
                store(buffers.in, x, buffers.inRows);
                cufftHandle plans[2];
                for (int step = 0; step < 2; ++step)
                    ASSERT_EQ(makePlan(g, kindOf<Real>(pair[step].family), &plans[step]), CUFFT_SUCCESS);
                ASSERT_EQ(execKind(kindOf<Real>(pair[0].family), plans[0], buffers.in, buffers.out,
                                   pair[0].direction),
                          CUFFT_SUCCESS);
                ASSERT_EQ(execKind(kindOf<Real>(pair[1].family), plans[1], buffers.out, buffers.in,
                                   pair[1].direction),
                          CUFFT_SUCCESS);
                std::vector<Value> want = x;
                for (Value& v : want) v *= static_cast<double>(g.points());
                EXPECT_LT(relativeError(load(buffers.in, buffers.inRows), want),
                          Precision<Real>::tolerance * 10);
                for (cufftHandle plan : plans) EXPECT_EQ(cufftDestroy(plan), CUFFT_SUCCESS);
            }
        }
    }
}

// A pure tone lands in one bin, on a threaded size.
TYPED_TEST(Transforms, LargeToneLandsInItsBin) {
    using Real = TypeParam;
    const Geometry g{1, {1 << 17}, 1};
    const int frequency = 12345;
    std::vector<Value> tone(g.points());
    for (long long j = 0; j < g.points(); ++j)
        tone[j] = std::polar(1.0, 2.0 * M_PI * static_cast<double>(frequency * j) / g.points());
    TransformBuffers<Real> buffers(Family::complexToComplex, g, false);
    store(buffers.in, tone, buffers.inRows);
    const cufftType kind = kindOf<Real>(Family::complexToComplex);
    cufftHandle plan;
    ASSERT_EQ(makePlan(g, kind, &plan), CUFFT_SUCCESS);
    ASSERT_EQ(execKind(kind, plan, buffers.in, buffers.out, CUFFT_FORWARD), CUFFT_SUCCESS);
    std::vector<Value> want(g.points());
    want[frequency] = static_cast<double>(g.points());
    EXPECT_LT(relativeError(load(buffers.out, buffers.outRows), want), Precision<Real>::tolerance * 10);
    EXPECT_EQ(cufftDestroy(plan), CUFFT_SUCCESS);
}

// Buffers at an offset off FFTW's alignment (a Java Pointer with a byte offset) give the
// results of aligned ones, in place and out of place, for every family.
TYPED_TEST(Transforms, OffsetBuffersMatchAlignedOnes) {
    using Real = TypeParam;
    const Geometry g{1, {4096}, 9};  // threaded; n even, so n/2 is the last column
    for (const Run& run : kRuns) {
        const cufftType kind = kindOf<Real>(run.family);
        const Rows rows = inputRows(run.family, g, false);
        std::vector<Value> input = randomValues(rows.count * rows.length, rows.complex, 3);
        if (run.family == Family::complexToReal) {
            // The half spectrum of a real signal: real at zero and at n/2.
            for (long long r = 0; r < rows.count; ++r) {
                input[r * rows.length] = input[r * rows.length].real();
                input[r * rows.length + rows.length - 1] = input[r * rows.length + rows.length - 1].real();
            }
        }
        cufftHandle plan;
        ASSERT_EQ(makePlan(g, kind, &plan), CUFFT_SUCCESS);
        auto result = [&](bool inPlace, size_t inOffset, size_t outOffset) {
            TransformBuffers<Real> buffers(run.family, g, inPlace, inOffset, outOffset);
            store(buffers.in, input, buffers.inRows);
            EXPECT_EQ(execKind(kind, plan, buffers.in, buffers.out, run.direction), CUFFT_SUCCESS);
            return load(buffers.out, buffers.outRows);
        };
        for (bool inPlace : {false, true}) {
            const std::vector<Value> aligned = result(inPlace, 0, 0);
            for (size_t inOffset : {sizeof(Real), 2 * sizeof(Real), size_t{24}}) {
                for (size_t outOffset : {size_t{0}, 2 * sizeof(Real)}) {
                    if (inPlace && outOffset != 0) continue;  // one buffer
                    SCOPED_TRACE("kind " + std::to_string(kind) + " offsets " + std::to_string(inOffset) +
                                 ", " + std::to_string(outOffset) + (inPlace ? " in place" : ""));
                    EXPECT_LT(relativeError(result(inPlace, inOffset, outOffset), aligned),
                              Precision<Real>::tolerance);
                }
            }
        }
        EXPECT_EQ(cufftDestroy(plan), CUFFT_SUCCESS);
    }
}

}  // namespace
}  // namespace cufft_test
