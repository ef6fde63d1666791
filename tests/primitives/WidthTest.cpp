// The width rules of the CUDPP binding, on either width: on a 32-bit target only the low 32
// bits of a Java long size or nativeID reach CUDPP, and a %ld trace item shows that value as
// a signed number; on x86-64 the whole long goes through.
#include <cstdint>
#include <string>
#include <vector>

#include "PrimitivesFixture.hpp"
#include "vexor_vexorprimitives_VexorPrimitives.h"

using vexortest::StdoutCapture;

namespace {

// Feeds the binding Java longs whose high half or sign matters and compares the words that arrive
// at CUDPP. This constant selects which column of a Converted row is expected, so one set of
// tables serves both widths. Sizes are crossed with every entry of sizedEntries, and handles with
// three calls that take a handle; both loops stub CUDPP and empty its record after each pass. The
// last test runs unstubbed and destroys a real plan.
constexpr bool kNarrow = sizeof(size_t) == 4;

// One Java long with its expected result on each width. The trace fields may stay empty where a
// test checks no trace, as for the handles.
struct Converted {
    jlong java;
    uint64_t narrow, wide;         // the value CUDPP receives
    const char* narrowTrace = "";  // the %ld item it is traced as
    const char* wideTrace = "";
    uint64_t received() const { return kNarrow ? narrow : wide; }
    std::string traced() const { return kNarrow ? narrowTrace : wideTrace; }
};

// Cutting 2^32 + 5 to 32 bits leaves 5, and 2^32 leaves 0. 0x80000000 keeps its bits but turns
// negative as a signed 32-bit item, while -1 sets every bit on both widths and is traced alike.
const Converted sizes[] = {
    {(1LL << 32) + 5, 5, (1ULL << 32) + 5, "5", "4294967301"},
    {-1, 0xFFFFFFFFu, UINT64_MAX, "-1", "-1"},
    {0x80000000LL, 0x80000000u, 0x80000000u, "-2147483648", "2147483648"},
    {1LL << 32, 0, 1ULL << 32, "0", "4294967296"},
};

// The first loses its high half on a narrow target and becomes 3. The last has bit 31 set but is a
// positive long, so the wide result must not be sign-extended.
const Converted handles[] = {
    {0x500000003LL, 3, 0x500000003ULL},
    {-1, 0xFFFFFFFFu, UINT64_MAX},
    {3235560145LL, 0xC0DABAD1u, 0xC0DABAD1u},
};

// An entry point that takes sizes: where they stand among CUDPP's argument words, and its
// trace line with '@' for each size item.
struct SizedEntry {
    const char* function;
    // Indices count from 0 with the handle first: cudppScan passes the handle and two device
    // pointers as words 0 to 2, so its size is word 3.
    std::vector<size_t> sizeWords;
    const char* trace;
    // One signature for all entries lets a single loop call them; each lambda ignores what its
    // native does not take. They capture nothing, which is what allows the conversion to a
    // function pointer.
    jint (*invoke)(JNIEnv*, jobject handle, jobject config, jobject device, jlong size);
};

const SizedEntry sizedEntries[] = {
    {"cudppPlan",
     {5, 6, 7},
     "Creating cudppPlan\n",
     [](JNIEnv* e, jobject h, jobject c, jobject, jlong n) {
         // The same number goes in for all three sizes, so each of the words 5, 6 and 7 has to
         // show the conversion.
         return Java_vexor_vexorprimitives_VexorPrimitives_cudppPlanNative(e, nullptr, h, c, n, n, n);
     }},
    {"cudppScan",
     {3},
     "Executing cudppScan on @ elements\n",
     [](JNIEnv* e, jobject h, jobject, jobject d, jlong n) {
         return Java_vexor_vexorprimitives_VexorPrimitives_cudppScanNative(e, nullptr, h, d, d, n);
     }},
    {"cudppMultiScan",
     {3, 4},
     "Executing cudppMultiScan on @ elements with @ rows\n",
     [](JNIEnv* e, jobject h, jobject, jobject d, jlong n) {
         return Java_vexor_vexorprimitives_VexorPrimitives_cudppMultiScanNative(e, nullptr, h, d, d, n, n);
     }},
    {"cudppSegmentedScan",
     {4},
     "Executing cudppSegmentedScan on @ elements \n",
     [](JNIEnv* e, jobject h, jobject, jobject d, jlong n) {
         return Java_vexor_vexorprimitives_VexorPrimitives_cudppSegmentedScanNative(e, nullptr, h, d, d, d,
                                                                                    n);
     }},
    {"cudppCompact",
     {5},
     "Executing cudppCompact on @ elements \n",
     [](JNIEnv* e, jobject h, jobject, jobject d, jlong n) {
         return Java_vexor_vexorprimitives_VexorPrimitives_cudppCompactNative(e, nullptr, h, d, d, d, d, n);
     }},
    {"cudppSort",
     {4},
     "Executing cudppSort on @ elements\n",
     [](JNIEnv* e, jobject h, jobject, jobject d, jlong n) {
         return Java_vexor_vexorprimitives_VexorPrimitives_cudppSortNative(e, nullptr, h, d, d, 32, n);
     }},
    {"cudppRand",
     {2},
     "Executing cudppRand on @ elements \n",
     [](JNIEnv* e, jobject h, jobject, jobject d, jlong n) {
         return Java_vexor_vexorprimitives_VexorPrimitives_cudppRandNative(e, nullptr, h, d, n);
     }},
};

// Replaces every '@' and resumes behind the inserted text: with "5", "@ elements with @ rows"
// becomes "5 elements with 5 rows". A trace without '@', like that of cudppPlan, comes back
// unchanged.
std::string withItems(const char* trace, const std::string& item) {
    std::string line = trace;
    for (size_t at = line.find('@'); at != std::string::npos; at = line.find('@', at + item.size()))
        line.replace(at, 1, item);
    return line;
}

using WidthTest = PrimitivesTest;

TEST_F(WidthTest, SizesReachCudppAsTheNativeSizeAndAreTracedAsItsSignedValue) {
    for (const Converted& size : sizes) {
        for (const SizedEntry& entry : sizedEntries) {
            SCOPED_TRACE(std::string(entry.function) + " with size " + std::to_string(size.java));
            // The stub is set anew in each pass. It also keeps sizes such as 2^64 - 1 away from
            // the real work.
            stubCudpp();
            Logger::setLogLevel(LEVEL_LIFECYCLE);
            StdoutCapture out;
            EXPECT_EQ(entry.invoke(env, handle(7), configuration(CUDPP_SCAN, CUDPP_ADD, CUDPP_INT, 0),
                                   vexortest::newPointer(env, 0x1000), size.java),
                      CUDPP_SUCCESS);
            EXPECT_EQ(out.text(), withItems(entry.trace, size.traced()));
            ASSERT_EQ(cudppCalls().size(), 1u);
            // at() throws if fewer words were recorded, which fails the test instead of reading
            // past the end.
            for (size_t word : entry.sizeWords) EXPECT_EQ(cudppCalls()[0].words.at(word), size.received());
            cudpprecorder::reset();
        }
    }
}

TEST_F(WidthTest, NativeIdDesignatesTheNativeHandle) {
    const std::vector<jint (*)(JNIEnv*, jobject)> entries = {
        [](JNIEnv* e, jobject h) {
            return Java_vexor_vexorprimitives_VexorPrimitives_cudppDestroyPlanNative(e, nullptr, h);
        },
        [](JNIEnv* e, jobject h) {
            return Java_vexor_vexorprimitives_VexorPrimitives_cudppDestroySparseMatrixNative(e, nullptr, h);
        },
        [](JNIEnv* e, jobject h) {
            return Java_vexor_vexorprimitives_VexorPrimitives_cudppRandSeedNative(e, nullptr, h, 1);
        },
    };
    for (const Converted& id : handles) {
        for (auto invoke : entries) {
            SCOPED_TRACE("nativeID " + std::to_string(id.java));
            stubCudpp();
            EXPECT_EQ(invoke(env, handle(id.java)), CUDPP_SUCCESS);
            ASSERT_EQ(cudppCalls().size(), 1u);
            // The handle is word 0 in all three calls.
            EXPECT_EQ(cudppCalls()[0].words.at(0), id.received()) << cudppCalls()[0].function;
            cudpprecorder::reset();
        }
    }
}

// Through the stand-in: a plan's handle with anything in nativeID's high half still names the
// plan on a 32-bit target, and names no plan on x86-64.
TEST_F(WidthTest, TheHighHalfOfNativeIdCountsOnlyOnWideTargets) {
    jobject plan = handle();
    ASSERT_EQ(
        Java_vexor_vexorprimitives_VexorPrimitives_cudppPlanNative(
            env, nullptr, plan,
            configuration(CUDPP_SCAN, CUDPP_ADD, CUDPP_INT, CUDPP_OPTION_FORWARD | CUDPP_OPTION_EXCLUSIVE),
            16, 1, 16),
        CUDPP_SUCCESS);
    jlong id = nativeID(plan);
    // The id must fit in the low 32 bits, or setting the high half below would alter the id
    // itself.
    ASSERT_GT(id, 0);
    ASSERT_LT(id, 1LL << 32);
    // With an id of 3 this gives 0x500000003, whose low half is still 3.
    jobject highHalf = handle((5LL << 32) | id);
    // Exactly one of the two calls destroys the plan: on a narrow target this one does and the
    // next finds it gone, on a wide target it is the reverse.
    EXPECT_EQ(Java_vexor_vexorprimitives_VexorPrimitives_cudppDestroyPlanNative(env, nullptr, highHalf),
              kNarrow ? CUDPP_SUCCESS : CUDPP_ERROR_INVALID_HANDLE);
    EXPECT_EQ(Java_vexor_vexorprimitives_VexorPrimitives_cudppDestroyPlanNative(env, nullptr, plan),
              kNarrow ? CUDPP_ERROR_INVALID_HANDLE : CUDPP_SUCCESS);
}

}  // namespace
