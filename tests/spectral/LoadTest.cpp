// The FFT binding's load-time set-up, the transform-kind check and the log level.
#include <string>
#include <vector>

#include "SpectralFixture.hpp"
#include "LookupRecorder.hpp"
#include "vexor_vexorspectral_VexorSpectral.h"

using vexortest::StdoutCapture;

namespace {

const std::vector<std::string> lookupOrder = {"class vexor/vexorspectral/cufftHandle", "field plan I",
                                              "class vexor/Pointer", "field nativePointer J",
                                              "field byteOffset J"};

TEST_F(SpectralTest, LoadLooksUpInOrderAndIsSilentAtTheInitialLevel) {
    vexortest::LoadRun run = vexortest::loadWith(env, "", LEVEL_ERRORS);
    EXPECT_EQ(run.result, 0x00010004);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.lookups, lookupOrder);
    EXPECT_NE(cufftHandle_plan, nullptr);
}

TEST_F(SpectralTest, LoadWritesItsStartUpLineAtLifecycleLevel) {
    Logger::setLogLevel(LEVEL_LIFECYCLE);
    StdoutCapture out;
    EXPECT_EQ(JNI_OnLoad(vexortest::vm(), nullptr), 0x00010004);
    EXPECT_EQ(out.text(), "Initializing VexorSpectral\n");
}

TEST_F(SpectralTest, RefusedEnvironmentEndsTheLoadSilently) {
    vexortest::LoadRun run = vexortest::loadWith(env, "", LEVEL_MEMORY, JNI_EVERSION);
    EXPECT_EQ(run.result, -1);
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(run.lookups.empty());
}

struct LoadFailure {
    const char* failing;
    const char* line;
    std::size_t lookupsMade;  // the failing one included; nothing after it is looked up
};

class LoadFailures : public SpectralTest, public ::testing::WithParamInterface<LoadFailure> {};

TEST_P(LoadFailures, FirstMissingLookupIsLoggedAndEndsTheLoad) {
    const LoadFailure& c = GetParam();
    vexortest::LoadRun run = vexortest::loadWith(env, c.failing, LEVEL_LIFECYCLE);
    EXPECT_EQ(run.result, -1);
    EXPECT_EQ(run.output, std::string("Initializing VexorSpectral\n") + c.line);
    EXPECT_EQ(run.lookups, std::vector<std::string>(lookupOrder.begin(), lookupOrder.begin() + c.lookupsMade));
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoadFailures,
    ::testing::Values(LoadFailure{"vexor/vexorspectral/cufftHandle",
                                  "Failed to access class vexor.vexorspectral.cufftHandle\n", 1},
                      LoadFailure{"plan", "Failed to access field 'plan'\n", 2},
                      LoadFailure{"vexor/Pointer", "Failed to access class vexor.Pointer\n", 3},
                      LoadFailure{"nativePointer", "Failed to access field 'nativePointer'\n", 4},
                      LoadFailure{"byteOffset", "Failed to access field 'byteOffset'\n", 5}));

TEST_F(SpectralTest, ValidKindsPassUnchangedAndSilently) {
    Logger::setLogLevel(LEVEL_MEMORY);
    StdoutCapture out;
    for (int kind : {0x29, 0x2a, 0x2c, 0x69, 0x6a, 0x6c}) EXPECT_EQ(getCufftType(kind), kind);
    EXPECT_EQ(out.text(), "");
}

struct InvalidKind {
    int kind;
    const char* line;
};

class InvalidKinds : public SpectralTest, public ::testing::WithParamInterface<InvalidKind> {};

TEST_P(InvalidKinds, BecomeComplexToComplexWithAMessage) {
    StdoutCapture out;
    EXPECT_EQ(getCufftType(GetParam().kind), 0x29);
    EXPECT_EQ(out.text(), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Table, InvalidKinds,
                         ::testing::Values(InvalidKind{0, "Invalid cufftType specified: 0\n"},
                                           InvalidKind{0x2b, "Invalid cufftType specified: 43\n"},
                                           InvalidKind{0x6b, "Invalid cufftType specified: 107\n"},
                                           InvalidKind{0x6d, "Invalid cufftType specified: 109\n"},
                                           InvalidKind{-1, "Invalid cufftType specified: -1\n"}));

TEST_F(SpectralTest, SetLogLevelStoresAnyValueAndSilencesAtZeroOrBelow) {
    for (jint level : {0, -7}) {
        Java_vexor_vexorspectral_VexorSpectral_setLogLevel(env, nullptr, level);
        EXPECT_EQ(Logger::currentLogLevel, level);
        StdoutCapture out;
        EXPECT_EQ(getCufftType(0x2b), 0x29);
        EXPECT_EQ(out.text(), "");
    }
    Java_vexor_vexorspectral_VexorSpectral_setLogLevel(env, nullptr, 1);
    StdoutCapture out;
    EXPECT_EQ(getCufftType(0x2b), 0x29);
    EXPECT_EQ(out.text(), "Invalid cufftType specified: 43\n");
    Java_vexor_vexorspectral_VexorSpectral_setLogLevel(env, nullptr, 1000);
    EXPECT_EQ(Logger::currentLogLevel, 1000);
}

}  // namespace
