// Stream compaction against a plain loop: kept elements in order (reversed backward), their
// count written to the device, nothing written past them.
#include "cudpp_test_support.h"

using namespace cudpptest;

namespace {

// Compares cudppCompact with a host loop that collects the elements whose flag is non-zero and
// reverses them for a backward plan. A shared check builds the plan, random data and flags, runs
// the call out of place or in place, and compares the count first and then the kept elements.
// Further tests cover zero elements and pointers whose ranges do not fit their allocations, where
// output and count must stay as they were.
template <typename T>
std::vector<T> kept(const std::vector<T>& in, const std::vector<unsigned>& flags, bool backward) {
    std::vector<T> out;
    for (size_t i = 0; i < in.size(); ++i)
        if (flags[i] != 0) out.push_back(in[i]);
    if (backward) std::reverse(out.begin(), out.end());
    return out;
}

// Runs one compaction on a plan of exactly n elements. Results are read straight through the
// device pointers, which the host can address on the emulated heap.
template <typename T>
void checkCompact(size_t n, unsigned every, bool backward, bool inPlace) {
    SCOPED_TRACE("n " + std::to_string(n) + " every " + std::to_string(every) +
                 (backward ? " backward" : " forward") + (inPlace ? " in place" : ""));
    Plan plan(configuration(CUDPP_COMPACT, CUDPP_ADD, kDatatype<T>,
                            backward ? CUDPP_OPTION_BACKWARD : CUDPP_OPTION_FORWARD),
              n);
    ASSERT_EQ(plan.result(), CUDPP_SUCCESS);
    // The value of every also seeds the data, while the flags use seed 5. Words are converted to
    // T, so char elements keep the low byte and floats are rounded.
    std::vector<unsigned> words = randomWords(n, every);
    std::vector<T> in(words.begin(), words.end());
    std::vector<unsigned> flags = randomFlags(n, every, 5);
    std::vector<T> expected = kept(in, flags, backward);

    const T sentinel = T(99);
    DeviceArray<T> dIn(in), dOut(std::vector<T>(n, sentinel));
    DeviceArray<unsigned> dFlags(flags);
    DeviceArray<size_t> dCount(1);
    T* out = inPlace ? dIn.get() : dOut.get();
    ASSERT_EQ(cudppCompact(plan.handle(), out, dCount.get(), dIn.get(), dFlags.get(), n), CUDPP_SUCCESS);
    ASSERT_EQ(dCount.get()[0], expected.size());
    std::vector<T> result(out, out + n);
    EXPECT_EQ(std::vector<T>(result.begin(), result.begin() + expected.size()), expected);
    // In place, the positions after the kept elements belong to the input and hold no sentinel, so
    // the tail is checked for separate output alone.
    if (!inPlace) {
        EXPECT_EQ(std::count(result.begin() + expected.size(), result.end(), sentinel),
                  std::ptrdiff_t(n - expected.size()));
    }
}

TEST(Compact, KeepsFlaggedElementsInOrder) {
    // An every of 1 sets all flags, since any number modulo 1 is 0; 4000000 leaves few or none
    // set, which exercises nearly empty results.
    for (size_t n : {size_t(1), size_t(777), size_t(250001)})
        for (unsigned every : {1u, 2u, 97u, 4000000u})
            for (bool backward : {false, true}) {
                checkCompact<int>(n, every, backward, false);
                checkCompact<char>(n, every, backward, false);
            }
}

TEST(Compact, EveryDatatype) {
    checkCompact<unsigned char>(100000, 3, false, false);
    checkCompact<unsigned>(100000, 3, true, false);
    checkCompact<float>(100000, 3, false, false);
}

TEST(Compact, InPlace) {
    checkCompact<int>(250001, 2, false, true);
    // Backward in place is the harder case: the first output is the last kept input, so writing
    // directly would destroy elements not yet read.
    checkCompact<int>(250001, 2, true, true);
}

TEST(Compact, NoElementsWritesACountOfZero) {
    Plan plan(configuration(CUDPP_COMPACT, CUDPP_ADD, CUDPP_INT, 0), 10);
    // Starts at 77 so that the 0 must have been written by the call. The count pointer is checked
    // even when there are no elements: a host address is refused and left alone.
    DeviceArray<size_t> dCount(std::vector<size_t>{77});
    EXPECT_EQ(cudppCompact(plan.handle(), nullptr, dCount.get(), nullptr, nullptr, 0), CUDPP_SUCCESS);
    EXPECT_EQ(dCount.get()[0], 0u);
    size_t hostCount = 5;
    EXPECT_EQ(cudppCompact(plan.handle(), nullptr, &hostCount, nullptr, nullptr, 0), CUDPP_ERROR_UNKNOWN);
    EXPECT_EQ(hostCount, 5u);
}

TEST(Compact, RefusesRangesOutsideTheHeap) {
    const size_t n = 64;
    Plan plan(configuration(CUDPP_COMPACT, CUDPP_ADD, CUDPP_INT, 0), n);
    DeviceArray<int> dIn(n), dOut(std::vector<int>(n, 3)), dShort(n - 1);
    DeviceArray<unsigned> dFlags(std::vector<unsigned>(n, 1)), dShortFlags(n - 1);
    DeviceArray<size_t> dCount(std::vector<size_t>{9});
    // One byte further on, the pointer is misaligned and also reaches a byte past the single
    // count.
    size_t* misaligned = reinterpret_cast<size_t*>(reinterpret_cast<char*>(dCount.get()) + 1);
    struct Call {
        int* out;
        size_t* count;
        const int* in;
        const unsigned* flags;
    };
    // Each row swaps one good pointer for a bad one. The flags are all 1, so a call that went
    // ahead would have elements to write.
    for (Call c : {Call{dShort.get(), dCount.get(), dIn.get(), dFlags.get()},
                   Call{dOut.get(), dCount.get() + 1, dIn.get(), dFlags.get()},
                   Call{dOut.get(), misaligned, dIn.get(), dFlags.get()},
                   Call{dOut.get(), dCount.get(), dShort.get(), dFlags.get()},
                   Call{dOut.get(), dCount.get(), dIn.get(), dShortFlags.get()}})
        EXPECT_EQ(cudppCompact(plan.handle(), c.out, c.count, c.in, c.flags, n), CUDPP_ERROR_UNKNOWN);
    EXPECT_EQ(dOut.values(), std::vector<int>(n, 3));
    EXPECT_EQ(dCount.get()[0], 9u);
}

}  // namespace
