// The CUDPP binding's load-time set-up, its configuration record and its log level.
#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "LookupRecorder.hpp"
#include "PrimitivesFixture.hpp"
#include "vexor_vexorprimitives_VexorPrimitives.h"

using vexortest::StdoutCapture;

namespace {


// Sixteen lookups: four classes and twelve field or method identifiers, with their JNI signatures.
// A class comes before its members because its reference is needed to look them up.
const std::vector<std::string> lookupOrder = {"class vexor/vexorprimitives/CUDPPConfiguration",
                                              "field algorithm I",
                                              "field op I",
                                              "field datatype I",
                                              "field options I",
                                              "class vexor/vexorprimitives/CUDPPHandle",
                                              "field nativeID J",
                                              "class vexor/Pointer",
                                              "field nativePointer J",
                                              "field buffer Ljava/nio/Buffer;",
                                              "field pointers [Lvexor/Pointer;",
                                              "field byteOffset J",
                                              "class java/nio/Buffer",
                                              "method isDirect ()Z",
                                              "method hasArray ()Z",
                                              "method array ()Ljava/lang/Object;"};

using PrimitivesLoadTest = PrimitivesTest;

// An empty name makes no lookup fail, so this run shows the complete order.
TEST_F(PrimitivesLoadTest, LooksUpTheTwelveIdentifiersInOrderAndWritesNothingAtLevelOne) {
    vexortest::LoadRun run = vexortest::loadWith(env, "", LEVEL_ERRORS);
    // This is the value of JNI_VERSION_1_4, which JNI_OnLoad returns on success.
    EXPECT_EQ(run.result, 0x00010004);
    EXPECT_EQ(run.output, "");
    // Cuts off the lookups that follow the sixteen listed ones. The minimum keeps a shorter run at
    // its own length, since resizing upwards would pad it with empty strings.
    run.lookups.resize(std::min(run.lookups.size(), lookupOrder.size()));  // then the element classes
    EXPECT_EQ(run.lookups, lookupOrder);
}

TEST_F(PrimitivesLoadTest, StartUpLineAtLifecycleLevel) {
    Logger::setLogLevel(LEVEL_LIFECYCLE);
    StdoutCapture out;
    // Calls the load function directly with the test JVM, so the library's set-up runs again in
    // this process.
    EXPECT_EQ(JNI_OnLoad(vexortest::vm(), nullptr), 0x00010004);
    EXPECT_EQ(out.text(), "Initializing VexorPrimitives\n");
}

TEST_F(PrimitivesLoadTest, RefusedEnvironmentEndsTheLoadSilently) {
    // JNI_EVERSION is the JNI error for an unsupported version. The load must end with -1 before
    // the start-up line and before the first lookup.
    vexortest::LoadRun run = vexortest::loadWith(env, "", LEVEL_MEMORY, JNI_EVERSION);
    EXPECT_EQ(run.result, -1);
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(run.lookups.empty());
}

struct LoadFailure {
    // The name as the lookup receives it, so classes are written with slashes here and with dots
    // in the expected message.
    const char* failing;
    const char* line;
    // The lookup expected at the end of the list, which shows that nothing more was looked up
    // after the failure.
    const char* lastLookup;
};

void PrintTo(const LoadFailure& failure, std::ostream* os) { *os << failure.failing; }

class PrimitivesLoadFailures : public PrimitivesTest, public ::testing::WithParamInterface<LoadFailure> {};

// The output must be the start-up line and one failure line, so a second message from a later step
// would fail the test.
TEST_P(PrimitivesLoadFailures, FirstMissingLookupIsLoggedAndEndsTheLoad) {
    const LoadFailure& c = GetParam();
    vexortest::LoadRun run = vexortest::loadWith(env, c.failing, LEVEL_LIFECYCLE);
    EXPECT_EQ(run.result, -1);
    EXPECT_EQ(run.output, std::string("Initializing VexorPrimitives\n") + c.line);
    // The failing lookup is itself recorded, so the list has at least one entry here.
    EXPECT_EQ(run.lookups.back(), c.lastLookup);
}

// The rows cover the four classes and both early and late members of them. No name function is
// given, so the tests are numbered from 0.
INSTANTIATE_TEST_SUITE_P(
    Table, PrimitivesLoadFailures,
    ::testing::Values(
        LoadFailure{"vexor/vexorprimitives/CUDPPConfiguration",
                    "Failed to access class vexor.vexorprimitives.CUDPPConfiguration\n",
                    "class vexor/vexorprimitives/CUDPPConfiguration"},
        LoadFailure{"algorithm", "Failed to access field 'algorithm'\n", "field algorithm I"},
        LoadFailure{"options", "Failed to access field 'options'\n", "field options I"},
        LoadFailure{"vexor/vexorprimitives/CUDPPHandle",
                    "Failed to access class vexor.vexorprimitives.CUDPPHandle\n",
                    "class vexor/vexorprimitives/CUDPPHandle"},
        // The Pointer class is never looked up after this one.
        LoadFailure{"nativeID", "Failed to access field 'nativeID'\n", "field nativeID J"},
        LoadFailure{"vexor/Pointer", "Failed to access class vexor.Pointer\n", "class vexor/Pointer"},
        LoadFailure{"byteOffset", "Failed to access field 'byteOffset'\n", "field byteOffset J"},
        // Every field has been looked up before the buffer class.
        LoadFailure{"java/nio/Buffer", "Failed to access class java.nio.Buffer\n", "class java/nio/Buffer"},
        LoadFailure{"isDirect", "Failed to access method 'isDirect'\n", "method isDirect ()Z"},
        LoadFailure{"array", "Failed to access method 'array'\n", "method array ()Ljava/lang/Object;"}));

// The first round uses small values that differ between datatype and options; the second uses
// values whose bits show any change of sign or range.
TEST_F(PrimitivesLoadTest, ConfigurationRecordTakesTheFourFieldsBitForBit) {
    CUDPPConfiguration record = getCUDPPConfiguration(env, configuration(0, 0, 4, 9));
    EXPECT_EQ(static_cast<int>(record.algorithm), 0);
    EXPECT_EQ(static_cast<int>(record.op), 0);
    EXPECT_EQ(static_cast<int>(record.datatype), 4);
    EXPECT_EQ(record.options, 9u);

    // As 32-bit patterns, -1 becomes 0xFFFFFFFF, INT_MIN becomes 0x80000000 and -2 becomes
    // 0xFFFFFFFE. The numbers need not name a known algorithm or type, since the record is just
    // filled, not used.
    record = getCUDPPConfiguration(env, configuration(-1, 7, INT_MIN, -2));
    EXPECT_EQ(static_cast<uint32_t>(record.algorithm), 0xFFFFFFFFu);
    EXPECT_EQ(static_cast<uint32_t>(record.op), 7u);
    EXPECT_EQ(static_cast<uint32_t>(record.datatype), 0x80000000u);
    EXPECT_EQ(record.options, 0xFFFFFFFEu);
}

TEST_F(PrimitivesLoadTest, LogLevelIsStoredAsGivenAndGatesEveryLine) {
    // One capture spans all the level changes, so the final comparison also proves which calls
    // stayed silent.
    StdoutCapture out;
    Java_vexor_vexorprimitives_VexorPrimitives_setLogLevel(env, nullptr, 5);
    EXPECT_EQ(Logger::currentLogLevel.load(), 5);
    // At level 5 this call writes its trace line, the one line expected at the end.
    Java_vexor_vexorprimitives_VexorPrimitives_cudppRandSeedNative(env, nullptr, handle(), 1);
    // A negative level is stored without clamping and lies below the levels that print, so the
    // same call now writes nothing.
    Java_vexor_vexorprimitives_VexorPrimitives_setLogLevel(env, nullptr, -7);
    EXPECT_EQ(Logger::currentLogLevel.load(), -7);
    Java_vexor_vexorprimitives_VexorPrimitives_cudppRandSeedNative(env, nullptr, handle(), 1);
    // Even the host-memory failures of the sparse matrix are silenced.
    Java_vexor_vexorprimitives_VexorPrimitives_cudppSparseMatrixNative(
        env, nullptr, handle(), configuration(CUDPP_SPMVMULT, 0, CUDPP_FLOAT, 0), 3, 1, floats({1}),
        ints({0}), ints({0, 0, 0}));
    // A level far above the named ones is stored unchanged too; no entry point is called at this
    // level, so it adds no output.
    Java_vexor_vexorprimitives_VexorPrimitives_setLogLevel(env, nullptr, 1000);
    EXPECT_EQ(Logger::currentLogLevel.load(), 1000);
    EXPECT_EQ(out.text(), "Executing cudppRandSeed\n");
}

}  // namespace
