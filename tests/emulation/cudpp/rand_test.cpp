// The MD5 counter generator: determined by its seed, different across seeds, evenly spread.
#include <bitset>

#include "cudpp_test_support.h"

using namespace cudpptest;

namespace {

std::vector<unsigned> generate(CUDPPHandle plan, size_t n) {
    DeviceArray<unsigned> d(n);
    EXPECT_EQ(cudppRand(plan, d.get(), n), CUDPP_SUCCESS);
    return d.values();
}

TEST(Rand, DeterminedBySeed) {
    const size_t n = 100003;
    Plan a(configuration(CUDPP_RAND_MD5, CUDPP_ADD, CUDPP_UINT, 0), n);
    Plan b(configuration(CUDPP_RAND_MD5, CUDPP_ADD, CUDPP_UINT, 0), n);
    ASSERT_EQ(a.result(), CUDPP_SUCCESS);
    ASSERT_EQ(cudppRandSeed(a.handle(), 42), CUDPP_SUCCESS);
    ASSERT_EQ(cudppRandSeed(b.handle(), 42), CUDPP_SUCCESS);
    std::vector<unsigned> first = generate(a.handle(), n);
    EXPECT_EQ(generate(a.handle(), n), first) << "each call starts the stream afresh";
    EXPECT_EQ(generate(b.handle(), n), first);

    // A shorter call gives a prefix of the same stream, whatever n is modulo 4.
    std::vector<unsigned> shortRun = generate(a.handle(), 7);
    EXPECT_EQ(shortRun, std::vector<unsigned>(first.begin(), first.begin() + 7));

    ASSERT_EQ(cudppRandSeed(b.handle(), 43), CUDPP_SUCCESS);
    std::vector<unsigned> other = generate(b.handle(), n);
    size_t same = 0;
    for (size_t i = 0; i < n; ++i) same += other[i] == first[i];
    EXPECT_LT(same, 5u);
}

TEST(Rand, EveryBitIsSetAboutHalfTheTime) {
    const size_t n = 1 << 18;
    Plan plan(configuration(CUDPP_RAND_MD5, CUDPP_ADD, CUDPP_UINT, 0), n);
    std::vector<unsigned> words = generate(plan.handle(), n);
    for (int bit = 0; bit < 32; ++bit) {
        size_t ones = 0;
        for (unsigned w : words) ones += (w >> bit) & 1u;
        EXPECT_NEAR(double(ones) / n, 0.5, 0.005) << "bit " << bit;  // about 5 sigma
    }
}

TEST(Rand, RefusesWhatItCannotServe) {
    Plan plan(configuration(CUDPP_RAND_MD5, CUDPP_ADD, CUDPP_UINT, 0), 16);
    Plan scan(configuration(CUDPP_SCAN, CUDPP_ADD, CUDPP_UINT, CUDPP_OPTION_INCLUSIVE), 16);
    DeviceArray<unsigned> d(std::vector<unsigned>(16, 7)), dShort(15);
    EXPECT_EQ(cudppRand(plan.handle(), d.get(), 17), CUDPP_ERROR_UNKNOWN);
    EXPECT_EQ(cudppRand(plan.handle(), dShort.get(), 16), CUDPP_ERROR_UNKNOWN);
    EXPECT_EQ(cudppRand(scan.handle(), d.get(), 16), CUDPP_ERROR_ILLEGAL_CONFIGURATION);
    EXPECT_EQ(cudppRandSeed(scan.handle(), 1), CUDPP_ERROR_ILLEGAL_CONFIGURATION);
    EXPECT_EQ(cudppRandSeed(CUDPP_INVALID_HANDLE, 1), CUDPP_ERROR_INVALID_HANDLE);
    EXPECT_EQ(d.values(), std::vector<unsigned>(16, 7));
}

}  // namespace
