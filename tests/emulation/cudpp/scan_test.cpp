// Plain, multi-row and segmented scans against plain loops, for every operator and type.
#include <cfloat>
#include <climits>
#include <limits>
#include <type_traits>

#include "cudpp_test_support.h"

using namespace cudpptest;

namespace {

template <typename T>
T apply(int op, T a, T b) {
    if constexpr (std::is_integral_v<T>) {
        using U = std::make_unsigned_t<T>;
        if (op == CUDPP_ADD) return T(U(a) + U(b));
        if (op == CUDPP_MULTIPLY) return T(U(a) * U(b));
    } else {
        if (op == CUDPP_ADD) return a + b;
        if (op == CUDPP_MULTIPLY) return a * b;
    }
    return op == CUDPP_MIN ? std::min(a, b) : std::max(a, b);
}

template <typename T>
T identity(int op) {
    switch (op) {
        case CUDPP_ADD:
            return T(0);
        case CUDPP_MULTIPLY:
            return T(1);
        case CUDPP_MIN:
            return std::numeric_limits<T>::max();
        default:
            return std::numeric_limits<T>::lowest();
    }
}

struct ScanCase {
    int op;
    bool backward;
    bool inclusive;
};

unsigned options(const ScanCase& c) {
    return (c.backward ? CUDPP_OPTION_BACKWARD : CUDPP_OPTION_FORWARD) |
           (c.inclusive ? CUDPP_OPTION_INCLUSIVE : CUDPP_OPTION_EXCLUSIVE);
}

std::vector<ScanCase> allCases() {
    std::vector<ScanCase> cases;
    for (int op = CUDPP_ADD; op <= CUDPP_MAX; ++op)
        for (bool backward : {false, true})
            for (bool inclusive : {false, true}) cases.push_back({op, backward, inclusive});
    return cases;
}

std::string describe(const ScanCase& c, size_t n) {
    return "op " + std::to_string(c.op) + (c.backward ? " backward" : " forward") +
           (c.inclusive ? " inclusive" : " exclusive") + " n " + std::to_string(n);
}

// The scan of in[lo, hi) in the case's direction, from the identity.
template <typename T>
void referenceRun(const ScanCase& c, const std::vector<T>& in, std::vector<T>& out, size_t lo, size_t hi) {
    T acc = identity<T>(c.op);
    for (size_t k = 0; k < hi - lo; ++k) {
        size_t i = c.backward ? hi - 1 - k : lo + k;
        if (c.inclusive) acc = apply(c.op, acc, in[i]);
        out[i] = acc;
        if (!c.inclusive) acc = apply(c.op, acc, in[i]);
    }
}

// Segments start at element 0 and at every set flag, whatever the direction.
template <typename T>
std::vector<T> referenceScan(const ScanCase& c, const std::vector<T>& in,
                             const std::vector<unsigned>& flags = {}) {
    std::vector<T> out(in.size());
    size_t start = 0;
    for (size_t i = 1; i <= in.size(); ++i) {
        if (i == in.size() || (!flags.empty() && flags[i] != 0)) {
            referenceRun(c, in, out, start, i);
            start = i;
        }
    }
    return out;
}

// Inputs whose scans are exact in any association: wrapping integers (odd factors for
// products, which would otherwise collapse to 0), small integral floats for sums, and
// products of floats that stay near 1.
template <typename T>
std::vector<T> inputFor(int op, size_t n, unsigned seed) {
    std::vector<unsigned> words = randomWords(n, seed);
    std::vector<T> in(n);
    for (size_t i = 0; i < n; ++i) {
        unsigned w = words[i];
        if constexpr (std::is_integral_v<T>) {
            in[i] = static_cast<T>(op == CUDPP_MULTIPLY ? (w | 1) : w);
        } else if (op == CUDPP_ADD) {
            in[i] = float(int(w % 17) - 8);
        } else if (op == CUDPP_MULTIPLY) {
            float sign = (w & 1) != 0 ? -1.0f : 1.0f;
            in[i] = i % 7 != 0 ? sign : (i % 14 == 0 ? 2.0f : 0.5f);
        } else {
            in[i] = float(int(w % 2000001) - 1000000) / 16.0f;
        }
    }
    return in;
}

template <typename T>
class ScanTyped : public ::testing::Test {};
using ElementTypes = ::testing::Types<char, unsigned char, int, unsigned, float>;
TYPED_TEST_SUITE(ScanTyped, ElementTypes);

// Every operator, direction and kind, out of place and in place, serial and parallel sizes.
TYPED_TEST(ScanTyped, MatchesPlainLoops) {
    using T = TypeParam;
    for (const ScanCase& c : allCases()) {
        for (size_t n : {size_t(1), size_t(1000), size_t(100003)}) {
            SCOPED_TRACE(describe(c, n));
            Plan plan(configuration(CUDPP_SCAN, c.op, kDatatype<T>, options(c)), n);
            ASSERT_EQ(plan.result(), CUDPP_SUCCESS);
            std::vector<T> in = inputFor<T>(c.op, n, unsigned(n) + c.op);
            std::vector<T> expected = referenceScan(c, in);

            DeviceArray<T> dIn(in), dOut(n);
            ASSERT_EQ(cudppScan(plan.handle(), dOut.get(), dIn.get(), n), CUDPP_SUCCESS);
            EXPECT_EQ(dOut.values(), expected);
            EXPECT_EQ(dIn.values(), in);

            ASSERT_EQ(cudppScan(plan.handle(), dIn.get(), dIn.get(), n), CUDPP_SUCCESS);
            EXPECT_EQ(dIn.values(), expected) << "in place";
        }
    }
}

TEST(Scan, HandComputed) {
    struct Row {
        int op;
        unsigned options;
        std::vector<int> expected;
    };
    const std::vector<int> in = {3, 1, 4, 1, 5};
    const std::vector<Row> rows = {
        {CUDPP_ADD, CUDPP_OPTION_FORWARD | CUDPP_OPTION_EXCLUSIVE, {0, 3, 4, 8, 9}},
        {CUDPP_ADD, CUDPP_OPTION_FORWARD | CUDPP_OPTION_INCLUSIVE, {3, 4, 8, 9, 14}},
        {CUDPP_ADD, CUDPP_OPTION_BACKWARD | CUDPP_OPTION_EXCLUSIVE, {11, 10, 6, 5, 0}},
        {CUDPP_MULTIPLY, CUDPP_OPTION_BACKWARD | CUDPP_OPTION_INCLUSIVE, {60, 20, 20, 5, 5}},
        {CUDPP_MIN, CUDPP_OPTION_EXCLUSIVE, {INT_MAX, 3, 1, 1, 1}},  // no direction: forward
        {CUDPP_MAX, CUDPP_OPTION_BACKWARD | CUDPP_OPTION_EXCLUSIVE, {5, 5, 5, 5, INT_MIN}},
    };
    for (const Row& row : rows) {
        Plan plan(configuration(CUDPP_SCAN, row.op, CUDPP_INT, row.options), in.size());
        ASSERT_EQ(plan.result(), CUDPP_SUCCESS);
        DeviceArray<int> dIn(in), dOut(in.size());
        ASSERT_EQ(cudppScan(plan.handle(), dOut.get(), dIn.get(), in.size()), CUDPP_SUCCESS);
        EXPECT_EQ(dOut.values(), row.expected) << "op " << row.op << " options " << row.options;
    }
}

TEST(Scan, FloatIdentitiesAreTheLargestFiniteValues) {
    for (int op : {CUDPP_MIN, CUDPP_MAX}) {
        Plan plan(configuration(CUDPP_SCAN, op, CUDPP_FLOAT, CUDPP_OPTION_EXCLUSIVE), 2);
        DeviceArray<float> dIn(std::vector<float>{1.0f, 2.0f}), dOut(2);
        ASSERT_EQ(cudppScan(plan.handle(), dOut.get(), dIn.get(), 2), CUDPP_SUCCESS);
        EXPECT_EQ(dOut.get()[0], op == CUDPP_MIN ? FLT_MAX : -FLT_MAX);
    }
}

TEST(Scan, ShorterThanThePlanTouchesOnlyItsElements) {
    Plan plan(configuration(CUDPP_SCAN, CUDPP_ADD, CUDPP_INT, CUDPP_OPTION_INCLUSIVE), 100);
    DeviceArray<int> dIn(std::vector<int>(100, 1)), dOut(std::vector<int>(100, -7));
    ASSERT_EQ(cudppScan(plan.handle(), dOut.get(), dIn.get(), 60), CUDPP_SUCCESS);
    std::vector<int> out = dOut.values();
    EXPECT_EQ(out[59], 60);
    EXPECT_EQ(out[60], -7);
}

TEST(Scan, OverlappingButNotInPlaceReadsTheOriginalInput) {
    const size_t n = 100000;
    Plan plan(configuration(CUDPP_SCAN, CUDPP_ADD, CUDPP_UINT, CUDPP_OPTION_INCLUSIVE), n);
    std::vector<unsigned> in = randomWords(n + 1, 3);
    DeviceArray<unsigned> d(in);
    std::vector<unsigned> expected =
        referenceScan(ScanCase{CUDPP_ADD, false, true}, std::vector<unsigned>(in.begin() + 1, in.end()));
    ASSERT_EQ(cudppScan(plan.handle(), d.get(), d.get() + 1, n), CUDPP_SUCCESS);
    std::vector<unsigned> out = d.values();
    EXPECT_EQ(std::vector<unsigned>(out.begin(), out.begin() + n), expected);
}

// Rows of n elements, pitch elements apart; the gaps between rows are left alone.
TEST(MultiScan, ScansEachRowAndLeavesThePaddingAlone) {
    struct Shape {
        size_t n, rows, pitch;
    };
    for (Shape s : {Shape{5, 3, 8}, Shape{70000, 4, 70003}, Shape{7, 600, 7}}) {
        for (const ScanCase& c : {ScanCase{CUDPP_ADD, false, false}, ScanCase{CUDPP_MAX, true, true}}) {
            SCOPED_TRACE(describe(c, s.n) + " rows " + std::to_string(s.rows));
            Plan plan(configuration(CUDPP_SCAN, c.op, CUDPP_INT, options(c)), s.n, s.rows, s.pitch);
            ASSERT_EQ(plan.result(), CUDPP_SUCCESS);
            size_t total = (s.rows - 1) * s.pitch + s.n;
            std::vector<int> in = inputFor<int>(c.op, total, 11);
            std::vector<int> expected(total, -1);
            for (size_t r = 0; r < s.rows; ++r) {
                std::vector<int> row(in.begin() + r * s.pitch, in.begin() + r * s.pitch + s.n);
                std::vector<int> scanned = referenceScan(c, row);
                std::copy(scanned.begin(), scanned.end(), expected.begin() + r * s.pitch);
            }
            DeviceArray<int> dIn(in), dOut(std::vector<int>(total, -1));
            ASSERT_EQ(cudppMultiScan(plan.handle(), dOut.get(), dIn.get(), s.n, s.rows), CUDPP_SUCCESS);
            EXPECT_EQ(dOut.values(), expected);
        }
    }
}

TEST(MultiScan, RefusesCallsBeyondThePlanOrTheBuffers) {
    const size_t n = 5, rows = 3, pitch = 8, total = (rows - 1) * pitch + n;
    Plan plan(configuration(CUDPP_SCAN, CUDPP_ADD, CUDPP_INT, CUDPP_OPTION_INCLUSIVE), n, rows, pitch);
    DeviceArray<int> dIn(std::vector<int>(total, 1)), dOut(std::vector<int>(total, 0)), dShort(total - 1);
    EXPECT_EQ(cudppMultiScan(plan.handle(), dOut.get(), dIn.get(), n, rows + 1), CUDPP_ERROR_UNKNOWN);
    EXPECT_EQ(cudppMultiScan(plan.handle(), dOut.get(), dIn.get(), n + 1, rows), CUDPP_ERROR_UNKNOWN);
    EXPECT_EQ(cudppMultiScan(plan.handle(), dShort.get(), dIn.get(), n, rows), CUDPP_ERROR_UNKNOWN);
    EXPECT_EQ(cudppMultiScan(plan.handle(), dOut.get(), dShort.get(), n, rows), CUDPP_ERROR_UNKNOWN);
    EXPECT_EQ(dOut.values(), std::vector<int>(total, 0));
    EXPECT_EQ(cudppMultiScan(plan.handle(), dOut.get(), dIn.get(), n, 0), CUDPP_SUCCESS);

    // Rows longer than the pitch would overlap.
    Plan tight(configuration(CUDPP_SCAN, CUDPP_ADD, CUDPP_INT, CUDPP_OPTION_INCLUSIVE), 8, 3, 4);
    EXPECT_EQ(cudppMultiScan(tight.handle(), dOut.get(), dIn.get(), 8, 2), CUDPP_ERROR_UNKNOWN);
    EXPECT_EQ(cudppMultiScan(tight.handle(), dOut.get(), dIn.get(), 8, 1), CUDPP_SUCCESS);
}

TEST(SegmentedScan, HandComputed) {
    const std::vector<int> in = {1, 2, 3, 4, 5};
    const std::vector<unsigned> flags = {1, 0, 7, 0, 0};  // segments {1, 2} and {3, 4, 5}
    struct Row {
        unsigned options;
        std::vector<int> expected;
    };
    const std::vector<Row> rows = {
        {CUDPP_OPTION_FORWARD | CUDPP_OPTION_INCLUSIVE, {1, 3, 3, 7, 12}},
        {CUDPP_OPTION_FORWARD | CUDPP_OPTION_EXCLUSIVE, {0, 1, 0, 3, 7}},
        {CUDPP_OPTION_BACKWARD | CUDPP_OPTION_INCLUSIVE, {3, 2, 12, 9, 5}},
        {CUDPP_OPTION_BACKWARD | CUDPP_OPTION_EXCLUSIVE, {2, 0, 9, 5, 0}},
    };
    for (const Row& row : rows) {
        Plan plan(configuration(CUDPP_SEGMENTED_SCAN, CUDPP_ADD, CUDPP_INT, row.options), 5);
        ASSERT_EQ(plan.result(), CUDPP_SUCCESS);
        DeviceArray<int> dIn(in), dOut(5);
        DeviceArray<unsigned> dFlags(flags);
        ASSERT_EQ(cudppSegmentedScan(plan.handle(), dOut.get(), dIn.get(), dFlags.get(), 5), CUDPP_SUCCESS);
        EXPECT_EQ(dOut.values(), row.expected) << "options " << row.options;
    }
}

TEST(SegmentedScan, MatchesPerSegmentLoops) {
    // Sparse flags leave segments that span parallel blocks; dense ones cut every block.
    for (unsigned every : {1u, 3u, 5000u, 1000000u}) {
        for (const ScanCase& c : allCases()) {
            const size_t n = 100003;
            SCOPED_TRACE(describe(c, n) + " flag every " + std::to_string(every));
            Plan plan(configuration(CUDPP_SEGMENTED_SCAN, c.op, CUDPP_INT, options(c)), n);
            ASSERT_EQ(plan.result(), CUDPP_SUCCESS);
            std::vector<int> in = inputFor<int>(c.op, n, every);
            std::vector<unsigned> flags = randomFlags(n, every, every + 1);
            DeviceArray<int> dIn(in), dOut(n);
            DeviceArray<unsigned> dFlags(flags);
            ASSERT_EQ(cudppSegmentedScan(plan.handle(), dOut.get(), dIn.get(), dFlags.get(), n),
                      CUDPP_SUCCESS);
            EXPECT_EQ(dOut.values(), referenceScan(c, in, flags));
            ASSERT_EQ(cudppSegmentedScan(plan.handle(), dIn.get(), dIn.get(), dFlags.get(), n),
                      CUDPP_SUCCESS);
            EXPECT_EQ(dIn.values(), referenceScan(c, in, flags)) << "in place";
        }
    }
}

TEST(SegmentedScan, NeedsFlagsOnTheDevice) {
    Plan plan(configuration(CUDPP_SEGMENTED_SCAN, CUDPP_ADD, CUDPP_FLOAT, CUDPP_OPTION_INCLUSIVE), 10);
    DeviceArray<float> dIn(10), dOut(10);
    DeviceArray<unsigned> dShortFlags(9);
    unsigned hostFlags[10] = {};
    EXPECT_EQ(cudppSegmentedScan(plan.handle(), dOut.get(), dIn.get(), nullptr, 10), CUDPP_ERROR_UNKNOWN);
    EXPECT_EQ(cudppSegmentedScan(plan.handle(), dOut.get(), dIn.get(), hostFlags, 10), CUDPP_ERROR_UNKNOWN);
    EXPECT_EQ(cudppSegmentedScan(plan.handle(), dOut.get(), dIn.get(), dShortFlags.get(), 10),
              CUDPP_ERROR_UNKNOWN);
}

}  // namespace
