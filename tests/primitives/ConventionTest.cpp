// Every CUDPP entry point against the convention, by walking a table of the twelve: null
// checks in order with their messages, the trace line, the arguments CUDPP receives, and
// the handle, size and address conversions.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "PrimitivesFixture.hpp"
#include "vexor_vexorprimitives_VexorPrimitives.h"

using vexortest::StdoutCapture;

namespace {

// This value fits in 32 bits, so the table's expected words stay the same whether a handle is four
// or eight bytes wide.
constexpr jlong kHandle = 0x1234;
// An expected word with this value is skipped in the comparison, because the address of a local
// variable cannot be known in advance.
constexpr uint64_t kAny = ~0ull;  // the address of the entry point's local handle

// Object parameter i (in Java order) designates 0x10000 * (i + 1) plus an offset of 0x10.
uint64_t address(int i) { return 0x10000u * static_cast<uint64_t>(i + 1) + 0x10; }

// One row of the table. `trace` and `words` are the results of the arguments that `invoke` passes,
// so a change to a size in the lambda has to be made in all three places.
struct Member {
    // This name is also compared with the recorded call, ends the expected null message and
    // becomes the test's name suffix, so it must be unique in the table and made of letters,
    // digits or underscores.
    const char* function;              // the CUDPP function called
    // The name decides which kind of object the fixture builds, and the position decides its
    // address, so reordering the names changes the expected words too.
    std::vector<const char*> objects;  // object parameters, in Java order
    // When this is less than the number of objects, as in the cudppSort row (2 of 3), the
    // remaining parameters may be null without an exception.
    size_t checked;                    // how many of them, from the first, are checked for null
    const char* trace;                 // for the sizes `invoke` passes
    // The words follow the order of the CUDPP signature, which can differ from the Java order in
    // `objects`.
    std::vector<uint64_t> words;       // the arguments CUDPP receives (a configuration as four)
    // This is a plain function pointer, so the lambdas in the table can convert to it only while
    // they capture nothing.
    jint (*invoke)(JNIEnv*, const std::vector<jobject>&);
};

// Sizes: 1000 elements or values, 4 rows, a row pitch of 1024; keyBits -3, seed -5.
const std::vector<Member> members = {
    {"cudppPlan",
     {"planHandle", "config"},
     2,
     "Creating cudppPlan\n",
     {kAny, 6, 3, 1, 0x41, 1000, 4, 1024},
     [](JNIEnv* e, const std::vector<jobject>& o) {
         // The configuration takes up words 1 to 4, which puts the element count at word 5, the
         // rows at 6 and the row pitch at 7.
         return Java_vexor_vexorprimitives_VexorPrimitives_cudppPlanNative(e, nullptr, o[0], o[1], 1000, 4,
                                                                           1024);
     }},
    {"cudppDestroyPlan",
     {"planHandle"},
     1,
     "Destroying cudppPlan\n",
     {kHandle},
     [](JNIEnv* e, const std::vector<jobject>& o) {
         return Java_vexor_vexorprimitives_VexorPrimitives_cudppDestroyPlanNative(e, nullptr, o[0]);
     }},
    {"cudppSparseMatrix",
     {"sparseMatrixHandle", "config", "A", "h_rowIndices", "h_indices"},
     5,
     "Executing cudppSparseMatrix\n",
     {kAny, 6, 3, 1, 0x41, 1000, 4, address(2), address(3), address(4)},
     [](JNIEnv* e, const std::vector<jobject>& o) {
         // The two sizes stand between the configuration and the pointers but are not objects, so
         // `A` is object 2 and its address is 0x10000 * 3 + 0x10 = 0x30010.
         return Java_vexor_vexorprimitives_VexorPrimitives_cudppSparseMatrixNative(e, nullptr, o[0], o[1],
                                                                                   1000, 4, o[2], o[3], o[4]);
     }},
    {"cudppDestroySparseMatrix",
     {"sparseMatrixHandle"},
     1,
     "Executing cudppDestroySparseMatrix\n",
     {kHandle},
     [](JNIEnv* e, const std::vector<jobject>& o) {
         return Java_vexor_vexorprimitives_VexorPrimitives_cudppDestroySparseMatrixNative(e, nullptr, o[0]);
     }},
    {"cudppSparseMatrixVectorMultiply",
     {"sparseMatrixHandle", "d_y", "d_x"},
     3,
     "Executing cudppSparseMatrixVectorMultiply\n",
     {kHandle, address(1), address(2)},
     [](JNIEnv* e, const std::vector<jobject>& o) {
         return Java_vexor_vexorprimitives_VexorPrimitives_cudppSparseMatrixVectorMultiplyNative(
             e, nullptr, o[0], o[1], o[2]);
     }},
    {"cudppScan",
     {"planHandle", "d_out", "d_in"},
     3,
     "Executing cudppScan on 1000 elements\n",
     {kHandle, address(1), address(2), 1000},
     [](JNIEnv* e, const std::vector<jobject>& o) {
         return Java_vexor_vexorprimitives_VexorPrimitives_cudppScanNative(e, nullptr, o[0], o[1], o[2],
                                                                           1000);
     }},
    {"cudppMultiScan",
     {"planHandle", "d_out", "d_in"},
     3,
     "Executing cudppMultiScan on 1000 elements with 4 rows\n",
     {kHandle, address(1), address(2), 1000, 4},
     [](JNIEnv* e, const std::vector<jobject>& o) {
         return Java_vexor_vexorprimitives_VexorPrimitives_cudppMultiScanNative(e, nullptr, o[0], o[1], o[2],
                                                                                1000, 4);
     }},
    {"cudppSegmentedScan",
     {"planHandle", "d_out", "d_in", "d_iflags"},
     4,
     "Executing cudppSegmentedScan on 1000 elements \n",
     {kHandle, address(1), address(2), address(3), 1000},
     [](JNIEnv* e, const std::vector<jobject>& o) {
         // Trace lines are compared character by character, so the space before the newline in
         // this row counts; the cudppScan row has none.
         return Java_vexor_vexorprimitives_VexorPrimitives_cudppSegmentedScanNative(e, nullptr, o[0], o[1],
                                                                                    o[2], o[3], 1000);
     }},
    {"cudppCompact",
     {"planHandle", "d_out", "d_numValidElements", "d_in", "d_isValid"},
     5,
     "Executing cudppCompact on 1000 elements \n",
     {kHandle, address(1), address(2), address(3), address(4), 1000},
     [](JNIEnv* e, const std::vector<jobject>& o) {
         // The five objects have different addresses or values, so swapping two pointers in the
         // binding, such as `d_in` and `d_isValid`, shows up as a wrong word.
         return Java_vexor_vexorprimitives_VexorPrimitives_cudppCompactNative(e, nullptr, o[0], o[1], o[2],
                                                                              o[3], o[4], 1000);
     }},
    {"cudppSort",
     {"planHandle", "d_keys", "d_values"},
     2,
     "Executing cudppSort on 1000 elements\n",
     {kHandle, address(1), address(2), 0xFFFFFFFDu, 1000},
     [](JNIEnv* e, const std::vector<jobject>& o) {
         // The recorder stores a signed int through its 32-bit unsigned form, so keyBits -3 is
         // expected as 0xFFFFFFFD and not as a 64-bit sign-extended value.
         return Java_vexor_vexorprimitives_VexorPrimitives_cudppSortNative(e, nullptr, o[0], o[1], o[2], -3,
                                                                           1000);
     }},
    {"cudppRand",
     {"planHandle", "d_out"},
     2,
     "Executing cudppRand on 1000 elements \n",
     {kHandle, address(1), 1000},
     [](JNIEnv* e, const std::vector<jobject>& o) {
         return Java_vexor_vexorprimitives_VexorPrimitives_cudppRandNative(e, nullptr, o[0], o[1], 1000);
     }},
    {"cudppRandSeed",
     {"planHandle"},
     1,
     "Executing cudppRandSeed\n",
     {kHandle, 0xFFFFFFFBu},
     [](JNIEnv* e, const std::vector<jobject>& o) {
         // CUDPP takes the seed as an unsigned int, so -5 arrives as 2^32 - 5 = 0xFFFFFFFB.
         return Java_vexor_vexorprimitives_VexorPrimitives_cudppRandSeedNative(e, nullptr, o[0], -5);
     }},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `Member`; without it, failures would print the raw bytes of the row.
void PrintTo(const Member& member, std::ostream* os) { *os << member.function; }

// Runs each test below once per table row; `objects` turns the row's parameter names into Java
// objects for `invoke`.
class MemberTest : public PrimitivesTest, public ::testing::WithParamInterface<Member> {
protected:
    // The objects of a call: the first `present` built, the rest null.
    std::vector<jobject> objects(size_t present) {
        const Member& m = GetParam();
        std::vector<jobject> result;
        for (size_t i = 0; i < m.objects.size(); ++i) {
            std::string name = m.objects[i];
            // The position is tested before the name, so `present` = 0 gives nulls throughout and
            // `present` = 2 on the cudppScan row gives a handle, a pointer and a null.
            if (i >= present) {
                result.push_back(nullptr);
            } else if (name == "planHandle" || name == "sparseMatrixHandle") {
                result.push_back(handle(kHandle));
            } else if (name == "config") {
                // These four numbers are words 1 to 4 of the cudppPlan and cudppSparseMatrix rows
                // and must change together with them.
                result.push_back(configuration(6, 3, 1, 0x41));
            } else {
                // The expected address is split into a base and an offset: object 1 gets 0x20000
                // and 0x10, and the word 0x20010 appears only if the binding adds both.
                result.push_back(vexortest::newPointer(
                    env, static_cast<jlong>(address(static_cast<int>(i))) - 0x10, 0x10));
            }
        }
        return result;
    }
};

TEST_P(MemberTest, FirstNullCheckedParameterRaisesBeforeAnythingElse) {
    const Member& m = GetParam();
    Logger::setLogLevel(LEVEL_MEMORY);
    // Round k leaves object k and those after it null, so with several nulls present the message
    // must name the first. For cudppScan, round 1 has both `d_out` and `d_in` null and expects
    // `d_out`.
    for (size_t k = 0; k < m.checked; ++k) {
        std::vector<jobject> args = objects(k);
        StdoutCapture out;
        EXPECT_EQ(m.invoke(env, args), PRIMITIVES_BINDING_ERROR) << m.objects[k];
        // The exception has to be out of the way before the next round builds its objects, since
        // JNI permits few calls while one is pending.
        vexortest::PendingException thrown = vexortest::takeException(env);
        EXPECT_EQ(thrown.className, "java.lang.NullPointerException");
        EXPECT_EQ(thrown.message, std::string("Parameter '") + m.objects[k] + "' is null for " + m.function);
        EXPECT_EQ(out.text(), "");
        // In round 0 the handle object itself is null and has no field to read. From round 1 on,
        // the first object is a handle in all rows.
        if (k > 0) {
            EXPECT_EQ(nativeID(args[0]), kHandle);  // nothing read, nothing written
        }
    }
    // Calls pile up over the rounds, so one check after the loop covers them all.
    EXPECT_TRUE(cudppCalls().empty());
}

TEST_P(MemberTest, TracesItsLineThenCallsCudppOnceWithItsArgumentsInOrder) {
    const Member& m = GetParam();
    // A result of 77 shows that the entry point hands back what CUDPP answered instead of a code
    // of its own.
    stubCudpp(static_cast<CUDPPResult>(77));
    std::vector<jobject> args = objects(m.objects.size());
    Logger::setLogLevel(LEVEL_LIFECYCLE);
    StdoutCapture out;
    EXPECT_EQ(m.invoke(env, args), 77);
    EXPECT_EQ(out.text(), m.trace);
    EXPECT_FALSE(env->ExceptionCheck());
    // This must stop the test on failure, because the lines below index the first recorded call.
    ASSERT_EQ(cudppCalls().size(), 1u);
    EXPECT_EQ(cudppCalls()[0].function, m.function);
    std::vector<uint64_t> words = cudppCalls()[0].words;
    // Equal lengths are required before the loop, which reads both vectors with one index.
    ASSERT_EQ(words.size(), m.words.size());
    for (size_t i = 0; i < words.size(); ++i) {
        if (m.words[i] != kAny) {
            EXPECT_EQ(words[i], m.words[i]) << "argument word " << i;
        }
    }
}

// A failing result is stubbed here to show that the error is returned without being logged as
// well.
TEST_P(MemberTest, WritesNothingBelowLifecycleLevelWhateverCudppAnswers) {
    const Member& m = GetParam();
    stubCudpp(CUDPP_ERROR_INVALID_HANDLE);
    std::vector<jobject> args = objects(m.objects.size());
    // Level 4 already suppresses the trace line that LEVEL_LIFECYCLE prints in the previous test.
    Logger::setLogLevel(static_cast<LogLevel>(4));
    StdoutCapture out;
    EXPECT_EQ(m.invoke(env, args), CUDPP_ERROR_INVALID_HANDLE);
    EXPECT_EQ(out.text(), "");
}

INSTANTIATE_TEST_SUITE_P(Table, MemberTest, ::testing::ValuesIn(members),
                         [](const ::testing::TestParamInfo<Member>& info) {
                             // The suffix replaces the default row number, so a single entry point
                             // can be selected by name in a test filter.
                             return std::string(info.param.function);
                         });

using ConversionTest = PrimitivesTest;

// The stub reports an error and still writes a handle, so the field must be updated whatever the
// result. The start value -1 differs from the expected one, which makes the write visible.
TEST_F(ConversionTest, CreatedHandlesAreWrittenZeroExtendedAfterEveryCall) {
    stubCudpp(CUDPP_ERROR_ILLEGAL_CONFIGURATION);
    cudpprecorder::stub().writesHandle = true;
    cudpprecorder::stub().handle = 0xC0DABAD1u;
    jobject plan = handle(-1);
    EXPECT_EQ(Java_vexor_vexorprimitives_VexorPrimitives_cudppPlanNative(env, nullptr, plan,
                                                                         configuration(0, 0, 0, 0), 1, 1, 1),
              CUDPP_ERROR_ILLEGAL_CONFIGURATION);
    // The top bit of 0xC0DABAD1 is set, so a sign-extending conversion would give a negative
    // number instead of 3235560145.
    EXPECT_EQ(nativeID(plan), kNoPlan);

    // The stub stays active and keeps writing handles; just its answer and its value change for
    // the second call.
    cudpprecorder::stub().result = CUDPP_SUCCESS;
    cudpprecorder::stub().handle = 0xFFFFFFFFu;
    jobject matrix = handle(5);
    // The addresses of 8 are not real memory. They can be passed because the stub answers without
    // running anything that would read them.
    EXPECT_EQ(Java_vexor_vexorprimitives_VexorPrimitives_cudppSparseMatrixNative(
                  env, nullptr, matrix, configuration(0, 0, 0, 0), 0, 0, vexortest::newPointer(env, 8),
                  vexortest::newPointer(env, 8), vexortest::newPointer(env, 8)),
              CUDPP_SUCCESS);
    // Zero extension gives 4294967295 here, while sign extension would give -1.
    EXPECT_EQ(nativeID(matrix), 0xFFFFFFFFLL);
}

// The stub leaves the binding's local handle untouched, so the no-plan value must have been in it
// before the call. It is copied back on failure too and replaces the old 42.
TEST_F(ConversionTest, ARefusalThatWritesNoHandleLeavesTheNoPlanHandle) {
    stubCudpp(CUDPP_ERROR_ILLEGAL_CONFIGURATION);  // writes nothing
    jobject plan = handle(42);
    EXPECT_EQ(Java_vexor_vexorprimitives_VexorPrimitives_cudppPlanNative(env, nullptr, plan,
                                                                         configuration(0, 0, 0, 0), 1, 1, 1),
              CUDPP_ERROR_ILLEGAL_CONFIGURATION);
    EXPECT_EQ(nativeID(plan), kNoPlan);
}

TEST_F(ConversionTest, HandlesAndSizesKeepTheLowBitsOfNarrowTargetsAndTraceTheConvertedValue) {
    stubCudpp();
    // The target's width is checked at run time, so one test holds the expectations for both
    // 32-bit and 64-bit builds.
    const bool narrow = sizeof(size_t) == 4;
    // The low 32 bits of 0x500000003 are 3, which is what a four-byte handle keeps; an eight-byte
    // one keeps the whole value.
    jobject plan = handle(0x500000003LL);
    jobject out = vexortest::newPointer(env, 0x1000);
    Logger::setLogLevel(LEVEL_LIFECYCLE);
    StdoutCapture capture;
    Java_vexor_vexorprimitives_VexorPrimitives_cudppScanNative(env, nullptr, plan, out, out, -1);
    Java_vexor_vexorprimitives_VexorPrimitives_cudppRandNative(env, nullptr, plan, out, (1LL << 32) + 5);
    Java_vexor_vexorprimitives_VexorPrimitives_cudppMultiScanNative(env, nullptr, plan, out, out, 0, 256);
    // A count of -1 is printed as signed although CUDPP receives it as SIZE_MAX. The count 2^32 +
    // 5 is printed after conversion: 5 on a narrow target, 4294967301 on a wide one.
    EXPECT_EQ(capture.text(), std::string("Executing cudppScan on -1 elements\n") +
                                  "Executing cudppRand on " + (narrow ? "5" : "4294967301") + " elements \n" +
                                  "Executing cudppMultiScan on 0 elements with 256 rows\n");
    ASSERT_EQ(cudppCalls().size(), 3u);
    const uint64_t handleWord = narrow ? 3 : 0x500000003ULL;
    // Converting -1 to size_t sets all bits at either width, so SIZE_MAX needs no case for narrow
    // targets.
    EXPECT_EQ(cudppCalls()[0].words, (std::vector<uint64_t>{handleWord, 0x1000, 0x1000, SIZE_MAX}));
    EXPECT_EQ(cudppCalls()[1].words,
              (std::vector<uint64_t>{handleWord, 0x1000, narrow ? 5 : (1ULL << 32) + 5}));
    EXPECT_EQ(cudppCalls()[2].words, (std::vector<uint64_t>{handleWord, 0x1000, 0x1000, 0, 256}));
}

// The values pointer is the one sort parameter without a null check. It must reach CUDPP as
// address 0, with no exception and with the arguments after it in their places.
TEST_F(ConversionTest, SortPassesANullValuesPointerAsTheNullAddress) {
    stubCudpp();
    Java_vexor_vexorprimitives_VexorPrimitives_cudppSortNative(
        env, nullptr, handle(9), vexortest::newPointer(env, 64), nullptr, 32, 10);
    EXPECT_FALSE(env->ExceptionCheck());
    ASSERT_EQ(cudppCalls().size(), 1u);
    EXPECT_EQ(cudppCalls()[0].words, (std::vector<uint64_t>{9, 64, 0, 32, 10}));
}

// Through the stand-in itself: real plans, refusals and handles it no longer knows.
using PlanLifeTest = PrimitivesTest;

// Nothing is stubbed here, so the refusal comes from the implementation behind the recorder. The
// field starts at 0 and must still end as the no-plan handle.
TEST_F(PlanLifeTest, RefusedConfigurationTracesFirstAndLeavesTheNoPlanHandle) {
    jobject plan = handle(0);
    Logger::setLogLevel(LEVEL_LIFECYCLE);
    StdoutCapture out;
    EXPECT_EQ(Java_vexor_vexorprimitives_VexorPrimitives_cudppPlanNative(
                  env, nullptr, plan, configuration(CUDPP_REDUCE, CUDPP_ADD, CUDPP_INT, CUDPP_OPTION_FORWARD),
                  16, 1, 16),
              CUDPP_ERROR_ILLEGAL_CONFIGURATION);
    EXPECT_EQ(out.text(), "Creating cudppPlan\n");
    EXPECT_EQ(nativeID(plan), kNoPlan);
}

TEST_F(PlanLifeTest, SecondPlanIntoOneHandleReplacesItAndDestroyLeavesTheField) {
    jobject config =
        configuration(CUDPP_SCAN, CUDPP_ADD, CUDPP_INT, CUDPP_OPTION_FORWARD | CUDPP_OPTION_EXCLUSIVE);
    jobject plan = handle();
    ASSERT_EQ(
        Java_vexor_vexorprimitives_VexorPrimitives_cudppPlanNative(env, nullptr, plan, config, 16, 1, 16), 0);
    // Copies the first plan's handle into a second object, because the next creation overwrites
    // the field and the first plan could then no longer be destroyed.
    jobject first = handle(nativeID(plan));
    ASSERT_EQ(
        Java_vexor_vexorprimitives_VexorPrimitives_cudppPlanNative(env, nullptr, plan, config, 16, 1, 16), 0);
    jlong second = nativeID(plan);
    EXPECT_NE(second, nativeID(first));
    EXPECT_EQ(Java_vexor_vexorprimitives_VexorPrimitives_cudppDestroyPlanNative(env, nullptr, plan),
              CUDPP_SUCCESS);
    // The first destroy left the old value in the field, so the same stale handle is passed again
    // and CUDPP itself reports it as invalid.
    EXPECT_EQ(Java_vexor_vexorprimitives_VexorPrimitives_cudppDestroyPlanNative(env, nullptr, plan),
              CUDPP_ERROR_INVALID_HANDLE);
    EXPECT_EQ(nativeID(plan), second);
    // Only the second plan went.
    EXPECT_EQ(Java_vexor_vexorprimitives_VexorPrimitives_cudppDestroyPlanNative(env, nullptr, first),
              CUDPP_SUCCESS);
}

}  // namespace
