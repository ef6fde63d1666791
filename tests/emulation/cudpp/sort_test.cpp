// Radix sort against std::stable_sort: unsigned keys by their low bits (stability shows in
// the values and in the untouched high bits), floats in float order.
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

#include "cudpp_test_support.h"

using namespace cudpptest;

namespace {

// Runs cudppSort on device arrays and compares the outcome with a reference order worked out on
// the host. The unsigned tests mostly go through checkUintSort, which tags each key with its
// starting index so that order and stability are checked together; the float test sorts indices
// with totalLess and compares bit patterns through bitsOf. The remaining tests cover refused
// arguments, threads sharing a plan, and keys that change during the sort.
struct Pair {
    unsigned key;
    unsigned value;
};

// Sorts the same keys on the host and on the device and expects identical arrays. The values start
// as 0 to n - 1, so afterwards each value names the slot its key came from, and equal keys in
// swapped order show up as swapped values. keys must hold at least n elements.
void checkUintSort(size_t n, int keyBits, bool withValues, std::vector<unsigned> keys) {
    SCOPED_TRACE("n " + std::to_string(n) + " keyBits " + std::to_string(keyBits) +
                 (withValues ? " with values" : ""));
    unsigned option = withValues ? CUDPP_OPTION_KEY_VALUE_PAIRS : CUDPP_OPTION_KEYS_ONLY;
    Plan plan(configuration(CUDPP_SORT_RADIX, CUDPP_ADD, CUDPP_UINT, option), n);
    ASSERT_EQ(plan.result(), CUDPP_SUCCESS);
    std::vector<Pair> expected(n);
    for (size_t i = 0; i < n; ++i) expected[i] = {keys[i], unsigned(i)};
    // Shifting a 32-bit unsigned by 32 is undefined, so the full width gets its own branch. For 9
    // bits the mask is 0x200 - 1 = 0x1FF.
    unsigned mask = keyBits == 32 ? ~0u : (1u << keyBits) - 1;
    // Only the masked bits decide the order, but whole keys move. With keyBits 8, 0x200 sorts
    // before 0x1FF because 0x00 is less than 0xFF, and both must arrive with their upper bits
    // intact.
    std::stable_sort(expected.begin(), expected.end(),
                     [mask](Pair a, Pair b) { return (a.key & mask) < (b.key & mask); });

    std::vector<unsigned> values(n);
    for (size_t i = 0; i < n; ++i) values[i] = unsigned(i);
    DeviceArray<unsigned> dKeys(keys), dValues(values);
    ASSERT_EQ(cudppSort(plan.handle(), dKeys.get(), withValues ? dValues.get() : nullptr, keyBits, n),
              CUDPP_SUCCESS);
    std::vector<unsigned> sortedKeys = dKeys.values(), sortedValues = dValues.values();
    for (size_t i = 0; i < n; ++i) {
        ASSERT_EQ(sortedKeys[i], expected[i].key) << "at " << i;
        if (withValues) {
            ASSERT_EQ(sortedValues[i], expected[i].value) << "at " << i;
        }
    }
    if (!withValues) {
        EXPECT_EQ(sortedValues, values);
    }
}

// The widths fall below, on and just past byte boundaries, up to the full key. The seed depends on
// n and keyBits alone, so the runs with and without values sort the same keys.
TEST(SortUint, MatchesStableSortByTheLowBits) {
    for (size_t n : {size_t(1), size_t(1000), size_t(200001)})
        for (int keyBits : {1, 8, 9, 17, 32})
            for (bool withValues : {false, true})
                checkUintSort(n, keyBits, withValues, randomWords(n, unsigned(n + keyBits)));
}

TEST(SortUint, KeysWithConstantDigits) {
    const size_t n = 200000;
    std::vector<unsigned> small = randomWords(n, 1), highOnly = randomWords(n, 2);
    for (unsigned& k : small) k &= 0xFF;            // one pass moves anything
    for (unsigned& k : highOnly) k &= 0xFF00FF00u;  // two digits never vary
    checkUintSort(n, 32, true, small);
    checkUintSort(n, 32, true, highOnly);
    checkUintSort(n, 32, true, std::vector<unsigned>(n, 0xABCDEF12u));
}

// The count of 4 is smaller than both the plan's 100 and the array's 6. Only 5, 4, 3, 2 are put in
// order; the trailing 1, 0 must stay in place although they are the smallest.
TEST(SortUint, ShorterThanThePlan) {
    Plan plan(configuration(CUDPP_SORT_RADIX, CUDPP_ADD, CUDPP_UINT, CUDPP_OPTION_KEYS_ONLY), 100);
    DeviceArray<unsigned> dKeys(std::vector<unsigned>{5, 4, 3, 2, 1, 0});
    ASSERT_EQ(cudppSort(plan.handle(), dKeys.get(), nullptr, 32, 4), CUDPP_SUCCESS);
    EXPECT_EQ(dKeys.values(), (std::vector<unsigned>{2, 3, 4, 5, 1, 0}));
}

bool totalLess(float a, float b) {  // float order, with -0 before +0
    // The < operator treats the two zeros as equal, so their sign bits decide. No NaN may be
    // passed: it would compare as equivalent to every number and break the ordering
    // std::stable_sort relies on.
    if (a == 0.0f && b == 0.0f) return std::signbit(a) && !std::signbit(b);
    return a < b;
}

unsigned bitsOf(float f) {
    unsigned u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

TEST(SortFloat, FloatOrderWithNegativesZerosAndInfinities) {
    const float inf = std::numeric_limits<float>::infinity();
    const float specials[] = {0.0f,
                              -0.0f,
                              inf,
                              -inf,
                              std::numeric_limits<float>::denorm_min(),
                              -std::numeric_limits<float>::denorm_min(),
                              -1.0f,
                              1.0f};
    for (size_t n : {size_t(9), size_t(300001)}) {
        std::vector<unsigned> words = randomWords(n, 9);
        std::vector<float> keys(n);
        // Every fifth key is a special; the others are multiples of 0.37 between about -3700 and
        // 3700. In the larger run 240000 such keys share 20001 possible values, so duplicates are
        // certain and test stability.
        for (size_t i = 0; i < n; ++i)
            keys[i] = i % 5 == 0 ? specials[words[i] % 8] : float(int(words[i] % 20001) - 10000) * 0.37f;
        std::vector<unsigned> values(n);
        for (size_t i = 0; i < n; ++i) values[i] = unsigned(i);
        std::vector<size_t> order(n);
        for (size_t i = 0; i < n; ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return totalLess(keys[a], keys[b]); });

        // keyBits is ignored for float keys.
        Plan plan(configuration(CUDPP_SORT_RADIX, CUDPP_ADD, CUDPP_FLOAT, CUDPP_OPTION_KEY_VALUE_PAIRS), n);
        DeviceArray<float> dKeys(keys);
        DeviceArray<unsigned> dValues(values);
        ASSERT_EQ(cudppSort(plan.handle(), dKeys.get(), dValues.get(), 0, n), CUDPP_SUCCESS);
        for (size_t i = 0; i < n; ++i) {
            // Bits are compared because -0.0f == 0.0f holds, which would hide zeros in the wrong
            // order.
            ASSERT_EQ(bitsOf(dKeys.get()[i]), bitsOf(keys[order[i]])) << "at " << i;
            ASSERT_EQ(dValues.get()[i], order[i]) << "at " << i;
        }
    }
}

TEST(Sort, RefusesBadArguments) {
    const size_t n = 16;
    Plan keysOnly(configuration(CUDPP_SORT_RADIX, CUDPP_ADD, CUDPP_UINT, CUDPP_OPTION_KEYS_ONLY), n);
    Plan pairs(configuration(CUDPP_SORT_RADIX, CUDPP_ADD, CUDPP_UINT, CUDPP_OPTION_KEY_VALUE_PAIRS), n);
    std::vector<unsigned> keys = randomWords(n, 4);
    DeviceArray<unsigned> dKeys(keys), dValues(n), dShort(n - 1), dBoth(2 * n);
    for (int keyBits : {0, -1, 33})
        EXPECT_EQ(cudppSort(keysOnly.handle(), dKeys.get(), nullptr, keyBits, n), CUDPP_ERROR_UNKNOWN);
    EXPECT_EQ(cudppSort(keysOnly.handle(), dKeys.get(), nullptr, 32, n + 1), CUDPP_ERROR_UNKNOWN);
    EXPECT_EQ(cudppSort(keysOnly.handle(), dShort.get(), nullptr, 32, n), CUDPP_ERROR_UNKNOWN);
    EXPECT_EQ(cudppSort(pairs.handle(), dKeys.get(), nullptr, 32, n), CUDPP_ERROR_UNKNOWN);
    EXPECT_EQ(cudppSort(pairs.handle(), dKeys.get(), dShort.get(), 32, n), CUDPP_ERROR_UNKNOWN);
    // Keys take elements 0 to 15 and values 8 to 23, so 8 to 15 would serve both. The accepted
    // call at the end starts the values at 16, where the ranges only touch.
    EXPECT_EQ(cudppSort(pairs.handle(), dBoth.get(), dBoth.get() + n / 2, 32, n), CUDPP_ERROR_UNKNOWN);
    EXPECT_EQ(dKeys.values(), keys);
    EXPECT_EQ(cudppSort(pairs.handle(), dBoth.get(), dBoth.get() + n, 32, n), CUDPP_SUCCESS);
}

// Calls on one plan from several threads at once: each must still sort its own keys.
TEST(Sort, OnePlanOnManyThreads) {
    const size_t n = 100000;
    Plan plan(configuration(CUDPP_SORT_RADIX, CUDPP_ADD, CUDPP_UINT, CUDPP_OPTION_KEY_VALUE_PAIRS), n);
    std::vector<std::thread> threads;
    // Each thread writes only its own slot, so the counters need no lock; they are read after the
    // joins.
    std::vector<int> failures(6, 0);
    for (size_t t = 0; t < failures.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 5; ++round) {
                std::vector<unsigned> keys = randomWords(n, unsigned(t * 10 + round));
                // The values repeat the keys, so both arrays must end up equal to the sorted keys;
                // data mixed in from another call would make one of them differ.
                DeviceArray<unsigned> dKeys(keys), dValues(keys);
                if (cudppSort(plan.handle(), dKeys.get(), dValues.get(), 32, n) != CUDPP_SUCCESS)
                    ++failures[t];
                std::sort(keys.begin(), keys.end());
                if (dKeys.values() != keys || dValues.values() != keys) ++failures[t];
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(failures, std::vector<int>(failures.size(), 0));
}

// Keys that another thread rewrites while they are sorted come out in no useful order, but the
// sort must stay inside its arrays: here they turn, between a pass's count and its moves, from
// all but one with a low byte of 0 to all with 0xFF, which would place every moved key past the
// end of the scratch. The plan's destruction (which frees the scratch) and the process live on.
TEST(Sort, KeysRewrittenDuringTheSortStayInBounds) {
    const size_t n = size_t(1) << 20;
    std::vector<unsigned> lowZero(n, 0), allOnes(n, 0xFFu);
    lowZero[0] = 1;  // so that the pass is not skipped
    DeviceArray<unsigned> dKeys(lowZero);
    {
        Plan plan(configuration(CUDPP_SORT_RADIX, CUDPP_ADD, CUDPP_UINT, CUDPP_OPTION_KEYS_ONLY), n);
        // A failed ASSERT returns at once, so this one comes before the writer starts: destroying
        // a thread that is still joinable ends the process.
        ASSERT_EQ(plan.result(), CUDPP_SUCCESS);
        std::atomic<bool> stop{false};
        std::thread writer([&] {
            while (!stop.load()) {
                std::memcpy(dKeys.get(), lowZero.data(), n * sizeof(unsigned));
                std::memcpy(dKeys.get(), allOnes.data(), n * sizeof(unsigned));
            }
        });
        int failures = 0;
        // Failures are counted rather than asserted, so that the loop goes on to the stop and join
        // below.
        for (int round = 0; round < 300; ++round)
            failures += cudppSort(plan.handle(), dKeys.get(), nullptr, 8, n) != CUDPP_SUCCESS;
        stop = true;
        writer.join();
        EXPECT_EQ(failures, 0);
    }
    checkUintSort(1000, 32, true, randomWords(1000, 7));  // the allocator still works
}

}  // namespace
