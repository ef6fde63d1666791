// Plans and handles: which configurations are served, what every call answers for unknown,
// destroyed and mismatched handles, foreign device ranges and empty work, and the handle
// table under threads and when full.
#include <atomic>
#include <functional>
#include <set>
#include <thread>

#include "cudpp_test_support.h"
#include "handle_table.h"

using namespace cudpptest;

namespace {

// Covers the life of a plan handle: creation from a configuration, use by the primitives,
// destruction, and refusal afterwards. Tables of configurations and of primitive calls let the
// same checks run over many algorithms, with known buffer contents showing whether a refused call
// wrote anything. Later tests look at sizes, empty work and device ranges, then at handles used
// from several threads. The last one drives the handle table directly, with a tiny range so that
// it can be filled.
constexpr unsigned kFwd = CUDPP_OPTION_FORWARD, kBack = CUDPP_OPTION_BACKWARD, kExcl = CUDPP_OPTION_EXCLUSIVE,
                   kIncl = CUDPP_OPTION_INCLUSIVE, kKeys = CUDPP_OPTION_KEYS_ONLY,
                   kPairs = CUDPP_OPTION_KEY_VALUE_PAIRS;

// Codes are plain ints, not enumerators, so a row can hold values outside the enumerations;
// configuration() copies them in as raw bits.
struct ConfigCase {
    const char* what;
    int algorithm, op, datatype;
    unsigned options;
};

TEST(Plan, RefusesConfigurationsItCannotServe) {
    // Scans need exactly one of inclusive and exclusive, and sorts exactly one of keys only and
    // pairs. A direction may be left out, but naming both is refused.
    const ConfigCase cases[] = {
        {"reduce", CUDPP_REDUCE, CUDPP_ADD, CUDPP_INT, kFwd | kIncl},
        {"sparse matrix algorithm", CUDPP_SPMVMULT, CUDPP_ADD, CUDPP_FLOAT, 0},
        {"algorithm past the last", 7, CUDPP_ADD, CUDPP_INT, kIncl},
        {"negative algorithm", -1, CUDPP_ADD, CUDPP_INT, kIncl},
        {"operator past the last", CUDPP_SCAN, 4, CUDPP_INT, kIncl},
        {"datatype past the last", CUDPP_SCAN, CUDPP_ADD, 5, kIncl},
        {"unknown option bit", CUDPP_SCAN, CUDPP_ADD, CUDPP_INT, kIncl | 0x80},
        {"both directions", CUDPP_SCAN, CUDPP_ADD, CUDPP_INT, kFwd | kBack | kIncl},
        {"inclusive and exclusive", CUDPP_SCAN, CUDPP_ADD, CUDPP_INT, kExcl | kIncl},
        {"neither inclusive nor exclusive", CUDPP_SCAN, CUDPP_ADD, CUDPP_INT, kFwd},
        {"segmented, neither kind", CUDPP_SEGMENTED_SCAN, CUDPP_ADD, CUDPP_INT, kBack},
        {"compact, both directions", CUDPP_COMPACT, CUDPP_ADD, CUDPP_INT, kFwd | kBack},
        {"sort of ints", CUDPP_SORT_RADIX, CUDPP_ADD, CUDPP_INT, kKeys},
        {"sort, keys only and pairs", CUDPP_SORT_RADIX, CUDPP_ADD, CUDPP_UINT, kKeys | kPairs},
        {"sort, neither", CUDPP_SORT_RADIX, CUDPP_ADD, CUDPP_FLOAT, 0},
        {"rand of floats", CUDPP_RAND_MD5, CUDPP_ADD, CUDPP_FLOAT, 0},
    };
    for (const ConfigCase& c : cases) {
        // Starts at 0 so that the check below shows the refusal itself stored
        // CUDPP_INVALID_HANDLE.
        CUDPPHandle handle = 0;
        EXPECT_EQ(cudppPlan(&handle, configuration(c.algorithm, c.op, c.datatype, c.options), 100, 1, 0),
                  CUDPP_ERROR_ILLEGAL_CONFIGURATION)
            << c.what;
        EXPECT_EQ(handle, CUDPP_INVALID_HANDLE) << c.what;
    }
    EXPECT_EQ(cudppPlan(nullptr, configuration(CUDPP_SCAN, CUDPP_ADD, CUDPP_INT, kIncl), 100, 1, 0),
              CUDPP_ERROR_UNKNOWN);
    // A sort plan takes its scratch up front: one it cannot have refuses the plan.
    CUDPPHandle handle = 0;
    // SIZE_MAX keys of four bytes need more bytes than size_t can express. The configuration is a
    // valid one, hence UNKNOWN and not ILLEGAL_CONFIGURATION.
    EXPECT_EQ(
        cudppPlan(&handle, configuration(CUDPP_SORT_RADIX, CUDPP_ADD, CUDPP_UINT, kKeys), SIZE_MAX, 1, 0),
        CUDPP_ERROR_UNKNOWN);
    EXPECT_EQ(handle, CUDPP_INVALID_HANDLE);
}

TEST(Plan, ServesTheKnownConfigurations) {
    const ConfigCase cases[] = {
        {"scan, no direction", CUDPP_SCAN, CUDPP_MAX, CUDPP_CHAR, kExcl},
        {"scan, CTA-local ignored", CUDPP_SCAN, CUDPP_ADD, CUDPP_FLOAT, kBack | kIncl | 0x10},
        {"segmented", CUDPP_SEGMENTED_SCAN, CUDPP_MIN, CUDPP_UCHAR, kBack | kExcl},
        {"compact, no options", CUDPP_COMPACT, CUDPP_ADD, CUDPP_FLOAT, 0},
        {"sort of floats", CUDPP_SORT_RADIX, CUDPP_ADD, CUDPP_FLOAT, kPairs},
        {"rand", CUDPP_RAND_MD5, CUDPP_ADD, CUDPP_UINT, 0},
    };
    // The plans stay alive until the loop ends, so a failed insert means two live plans share a
    // handle.
    std::set<CUDPPHandle> handles;
    for (const ConfigCase& c : cases) {
        CUDPPHandle handle = 0;
        ASSERT_EQ(cudppPlan(&handle, configuration(c.algorithm, c.op, c.datatype, c.options), 100, 1, 0),
                  CUDPP_SUCCESS)
            << c.what;
        EXPECT_NE(handle, 0u);
        EXPECT_NE(handle, CUDPP_INVALID_HANDLE);
        EXPECT_TRUE(handles.insert(handle).second) << "handle given twice";
    }
    for (CUDPPHandle h : handles) {
        EXPECT_EQ(cudppDestroyPlan(h), CUDPP_SUCCESS);
        // Destroying twice is answered with an error, so a stale handle is harmless to the caller
        // here.
        EXPECT_EQ(cudppDestroyPlan(h), CUDPP_ERROR_INVALID_HANDLE);
    }
    // A handle is not given again right after its plan is destroyed.
    Plan next(configuration(CUDPP_SCAN, CUDPP_ADD, CUDPP_INT, kIncl), 10);
    // The set still holds the destroyed handles, so it serves as the list of values that must not
    // come back yet.
    EXPECT_EQ(handles.count(next.handle()), 0u);
}

// One call of each primitive on a plan, with device arrays large enough for n = 16.
struct Primitive {
    const char* name;
    CUDPPConfiguration config;
    // Takes n separately from the arrays, so a test can ask for sizes that differ from the plan's
    // while the 16 elements stay in range.
    std::function<CUDPPResult(CUDPPHandle, size_t n)> call;
};

// The array a is the output, or the keys of a sort; b is the input, the flags and the sort's
// values at once, and its ones flag every element. The fills 3, 1 and 5 are repeated in
// untouched(), so the two must change together.
struct Buffers {
    DeviceArray<unsigned> a{std::vector<unsigned>(16, 3)}, b{std::vector<unsigned>(16, 1)};
    DeviceArray<size_t> count{std::vector<size_t>{5}};
};

// The calls hold d by reference, so it must outlive the returned list. The order matters:
// HandlesThatNameNoSuitablePlan picks scan at index 0 and rand at index 5.
std::vector<Primitive> primitives(Buffers& d) {
    return {
        {"scan", configuration(CUDPP_SCAN, CUDPP_ADD, CUDPP_UINT, kIncl),
         [&](CUDPPHandle h, size_t n) { return cudppScan(h, d.a.get(), d.b.get(), n); }},
        {"multi-scan", configuration(CUDPP_SCAN, CUDPP_ADD, CUDPP_UINT, kIncl),
         [&](CUDPPHandle h, size_t n) { return cudppMultiScan(h, d.a.get(), d.b.get(), n, 1); }},
        {"segmented scan", configuration(CUDPP_SEGMENTED_SCAN, CUDPP_ADD, CUDPP_UINT, kIncl),
         [&](CUDPPHandle h, size_t n) { return cudppSegmentedScan(h, d.a.get(), d.b.get(), d.b.get(), n); }},
        {"compact", configuration(CUDPP_COMPACT, CUDPP_ADD, CUDPP_UINT, 0),
         [&](CUDPPHandle h, size_t n) {
             return cudppCompact(h, d.a.get(), d.count.get(), d.b.get(), d.b.get(), n);
         }},
        {"sort", configuration(CUDPP_SORT_RADIX, CUDPP_ADD, CUDPP_UINT, kPairs),
         [&](CUDPPHandle h, size_t n) { return cudppSort(h, d.a.get(), d.b.get(), 32, n); }},
        {"rand", configuration(CUDPP_RAND_MD5, CUDPP_ADD, CUDPP_UINT, 0),
         [&](CUDPPHandle h, size_t n) { return cudppRand(h, d.a.get(), n); }},
    };
}

bool untouched(const Buffers& d) {
    return d.a.values() == std::vector<unsigned>(16, 3) && d.b.values() == std::vector<unsigned>(16, 1) &&
           d.count.get()[0] == 5;
}

TEST(Plan, HandlesThatNameNoSuitablePlan) {
    Buffers d;
    std::vector<Primitive> all = primitives(d);
    for (const Primitive& p : all) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.call(CUDPP_INVALID_HANDLE, 16), CUDPP_ERROR_INVALID_HANDLE);
        EXPECT_EQ(p.call(0, 16), CUDPP_ERROR_INVALID_HANDLE);
        // This plan has the right algorithm and size, so its destruction is the one reason left
        // for the refusal.
        CUDPPHandle gone;
        ASSERT_EQ(cudppPlan(&gone, p.config, 16, 1, 0), CUDPP_SUCCESS);
        ASSERT_EQ(cudppDestroyPlan(gone), CUDPP_SUCCESS);
        EXPECT_EQ(p.call(gone, 16), CUDPP_ERROR_INVALID_HANDLE);
        // A plan of another algorithm (rand's plan for the others, a scan's for rand).
        Plan other(all[p.name == std::string("rand") ? 0 : 5].config, 16);
        // The handle is live but its plan is of the wrong algorithm, which gives a different error
        // from a handle that names nothing.
        EXPECT_EQ(p.call(other.handle(), 16), CUDPP_ERROR_ILLEGAL_CONFIGURATION);
        EXPECT_TRUE(untouched(d));
    }
}

TEST(Plan, CallsLargerThanThePlanAreRefused) {
    Buffers d;
    for (const Primitive& p : primitives(d)) {
        // The plan allows 8 elements and the arrays hold 16, so a call for 9 fits the memory and
        // is refused for the plan's limit.
        Plan plan(p.config, 8);
        EXPECT_EQ(p.call(plan.handle(), 9), CUDPP_ERROR_UNKNOWN) << p.name;
        EXPECT_TRUE(untouched(d)) << p.name;
    }
}

TEST(Plan, EmptyWorkSucceedsAndTouchesNothing) {
    // Planned for 4 rows of 8, so both empty multi-scans, 4 rows of no elements and no rows of 8,
    // stay within the plan.
    Plan scan(configuration(CUDPP_SCAN, CUDPP_ADD, CUDPP_INT, kIncl), 8, 4, 8);
    Plan segmented(configuration(CUDPP_SEGMENTED_SCAN, CUDPP_ADD, CUDPP_INT, kIncl), 8);
    Plan sort(configuration(CUDPP_SORT_RADIX, CUDPP_ADD, CUDPP_UINT, kPairs), 8);
    Plan rand(configuration(CUDPP_RAND_MD5, CUDPP_ADD, CUDPP_UINT, 0), 8);
    // Null pointers are accepted because there is nothing to read or write; the same null input is
    // refused for 16 elements in DeviceRangesOutsideTheHeap.
    EXPECT_EQ(cudppScan(scan.handle(), nullptr, nullptr, 0), CUDPP_SUCCESS);
    EXPECT_EQ(cudppMultiScan(scan.handle(), nullptr, nullptr, 0, 4), CUDPP_SUCCESS);
    EXPECT_EQ(cudppMultiScan(scan.handle(), nullptr, nullptr, 8, 0), CUDPP_SUCCESS);
    EXPECT_EQ(cudppSegmentedScan(segmented.handle(), nullptr, nullptr, nullptr, 0), CUDPP_SUCCESS);
    EXPECT_EQ(cudppSort(sort.handle(), nullptr, nullptr, 32, 0), CUDPP_SUCCESS);
    EXPECT_EQ(cudppRand(rand.handle(), nullptr, 0), CUDPP_SUCCESS);
}

// Host memory, ranges one element short or starting past the allocation, and misaligned
// pointers are all refused before anything is written.
TEST(Plan, DeviceRangesOutsideTheHeap) {
    Plan plan(configuration(CUDPP_SCAN, CUDPP_ADD, CUDPP_INT, kIncl), 16);
    DeviceArray<int> dIn(std::vector<int>(16, 1)), dOut(std::vector<int>(16, 2)), dShort(15);
    std::vector<int> host(16, 4);
    // Two bytes into an array of four-byte ints, which breaks the alignment.
    int* misaligned = reinterpret_cast<int*>(reinterpret_cast<char*>(dOut.get()) + 2);
    for (int* out : {host.data(), dShort.get(), dOut.get() + 1, misaligned})
        EXPECT_EQ(cudppScan(plan.handle(), out, dIn.get(), 16), CUDPP_ERROR_UNKNOWN);
    for (const int* in : {static_cast<const int*>(host.data()), static_cast<const int*>(nullptr),
                          static_cast<const int*>(dShort.get())})
        EXPECT_EQ(cudppScan(plan.handle(), dOut.get(), in, 16), CUDPP_ERROR_UNKNOWN);
    EXPECT_EQ(host, std::vector<int>(16, 4));
    EXPECT_EQ(dOut.values(), std::vector<int>(16, 2));
    // The same plan and arrays succeed with proper pointers, so the refusals above came from the
    // pointers.
    EXPECT_EQ(cudppScan(plan.handle(), dOut.get(), dIn.get(), 16), CUDPP_SUCCESS);

    // Sizes whose byte counts overflow fit nowhere.
    Plan huge(configuration(CUDPP_SCAN, CUDPP_ADD, CUDPP_INT, kIncl), SIZE_MAX, SIZE_MAX, SIZE_MAX / 2);
    // SIZE_MAX / 2 + 1 ints times 4 bytes wraps to 0 in size_t, so an unchecked product would look
    // like an empty range that fits.
    EXPECT_EQ(cudppScan(huge.handle(), dOut.get(), dIn.get(), SIZE_MAX / 2 + 1), CUDPP_ERROR_UNKNOWN);
    // The rows are short, but with this pitch the fourth starts 3 * (SIZE_MAX / 2) elements in,
    // which is beyond size_t.
    EXPECT_EQ(cudppMultiScan(huge.handle(), dOut.get(), dIn.get(), 16, 4), CUDPP_ERROR_UNKNOWN);
}

// Threads that create, use and destroy their own plans while others do the same, and a
// shared plan destroyed while other threads may still be calling it.
TEST(Plan, HandleTableUnderThreads) {
    // Threads count their failures here, and the total is checked once after they have been
    // joined.
    std::atomic<int> failures{0};
    auto worker = [&](unsigned seed) {
        const size_t n = 5000;
        std::vector<unsigned> in = randomWords(n, seed);
        for (int round = 0; round < 40; ++round) {
            CUDPPHandle h;
            if (cudppPlan(&h, configuration(CUDPP_SCAN, CUDPP_MAX, CUDPP_UINT, kIncl), n, 1, 0) !=
                CUDPP_SUCCESS) {
                ++failures;
                continue;
            }
            DeviceArray<unsigned> dIn(in), dOut(n);
            // The last element of an inclusive maximum scan is the maximum of the whole input, so
            // one comparison depends on all n elements.
            if (cudppScan(h, dOut.get(), dIn.get(), n) != CUDPP_SUCCESS ||
                dOut.get()[n - 1] != *std::max_element(in.begin(), in.end()))
                ++failures;
            if (cudppDestroyPlan(h) != CUDPP_SUCCESS) ++failures;
        }
    };
    CUDPPHandle shared;
    ASSERT_EQ(cudppPlan(&shared, configuration(CUDPP_RAND_MD5, CUDPP_ADD, CUDPP_UINT, 0), 4096, 1, 0),
              CUDPP_SUCCESS);
    std::atomic<bool> destroyed{false};
    auto sharedUser = [&] {
        DeviceArray<unsigned> d(4096);
        for (int round = 0; round < 200; ++round) {
            CUDPPResult r = cudppRand(shared, d.get(), 4096);
            // The flag is read after the call returns. Since it is set before the plan is
            // destroyed, a call refused because of the destruction must find it true.
            bool wasDestroyed = destroyed.load();
            // Success is accepted even once the flag is set, because a call may have reached the
            // plan before it was removed.
            if (r != CUDPP_SUCCESS && !(r == CUDPP_ERROR_INVALID_HANDLE && wasDestroyed)) ++failures;
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < 6; ++t) threads.emplace_back(worker, t);
    for (int t = 0; t < 3; ++t) threads.emplace_back(sharedUser);
    // Gives the threads time to get into their calls, so that the destruction is likely to meet
    // some in progress. The checks hold whatever the timing.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Must come before the destruction: set afterwards, a call refused in between would be counted
    // as a failure.
    destroyed = true;
    EXPECT_EQ(cudppDestroyPlan(shared), CUDPP_SUCCESS);
    // Joining must precede both the reading of failures and the end of the vector, since
    // destroying a joinable std::thread ends the process.
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
}

// A table with every handle in use refuses a new one rather than search for a free one forever,
// and hands out a handle again once it is free. Three handles stand for the 32-bit range.
TEST(Plan, FullHandleTableRefusesANewHandle) {
    vexor::cudpp::HandleTable table(3);
    // One plan is enough for all entries, since the table is given shared pointers and hands out a
    // separate handle for each add.
    auto plan = std::make_shared<vexor::cudpp::Plan>();
    std::set<CUDPPHandle> handles;
    for (int i = 0; i < 3; ++i) handles.insert(table.add(plan));
    // Handles start at 1, in keeping with 0 being refused as a handle elsewhere.
    EXPECT_EQ(handles, (std::set<CUDPPHandle>{1, 2, 3}));
    EXPECT_THROW(table.add(plan), std::bad_alloc);
    ASSERT_TRUE(table.remove<vexor::cudpp::Plan>(2));
    // With 1 and 3 still taken, the search has to come round to 2, the one handle that is free.
    EXPECT_EQ(table.add(plan), 2u);
}

}  // namespace
