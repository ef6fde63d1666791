// The plan, transform and destroy entry points, against the recording CUFFT: trace lines,
// what reaches CUFFT, what comes back into the handle, and the null handle.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "JniCore.hpp"
#include "SpectralFixture.hpp"
#include "vexor_vexorspectral_VexorSpectral.h"

using vexortest::StdoutCapture;

namespace {

// Runs the plan, destroy and transform natives from one table against RecordingCufft. A test first
// sets the status and plan id that the recorder is to return, then calls the native, and
// afterwards compares the recorded call, the trace and the handle. ReadWatcher replaces entries of
// the JNI function table where a test must know when Java fields are read or how often they are
// written. The first three table rows also feed a second suite on how a plan id gets back into the
// handle. The closing tests cover single cases that the table can't express.
constexpr jint kPlan = 7;  // the plan id every handle of the table holds

// One native with fixed arguments and everything the call should cause. The common signature lets
// every test call every row; plan creation and destruction simply ignore the two data pointers.
struct EntryPoint {
    const char* name;
    std::function<jint(JNIEnv*, jobject handle, jobject idata, jobject odata)> call;
    const char* trace;
    const char* function;     // the CUFFT function called, as the null-handle message names it
    std::vector<int> values;  // its int arguments: sizes, kind and batch, or plan id and direction
};

// Lets GoogleTest print the name of a row; a struct holding a std::function has no readable form
// of its own.
void PrintTo(const EntryPoint& entry, std::ostream* os) { *os << entry.name; }

// The three plan rows must stay first, because PlanEntryPoint takes its rows by position. Kinds
// are passed in hexadecimal but traced in decimal: 0x2a appears as 42, 0x69 as 105 and 0x6c as
// 108.
const std::vector<EntryPoint> entryPoints = {
    {"Plan1d",
     [](JNIEnv* e, jobject h, jobject, jobject) {
         return Java_vexor_vexorspectral_VexorSpectral_cufftPlan1dNative(e, nullptr, h, 8, 0x2a, 3);
     },
     "Creating 1D plan for 8 elements of type 42\n",
     "cufftPlan1d",
     {8, 0x2a, 3}},
    {"Plan2d",
     [](JNIEnv* e, jobject h, jobject, jobject) {
         return Java_vexor_vexorspectral_VexorSpectral_cufftPlan2dNative(e, nullptr, h, 4, 6, 0x69);
     },
     "Creating 2D plan for (4, 6) elements of type 105\n",
     "cufftPlan2d",
     {4, 6, 0x69}},
    {"Plan3d",
     [](JNIEnv* e, jobject h, jobject, jobject) {
         return Java_vexor_vexorspectral_VexorSpectral_cufftPlan3dNative(e, nullptr, h, 2, 3, 5, 0x6c);
     },
     "Creating 3D plan for (2, 3, 5) elements of type 108\n",
     "cufftPlan3d",
     {2, 3, 5, 0x6c}},
    {"Destroy",
     [](JNIEnv* e, jobject h, jobject, jobject) {
         return Java_vexor_vexorspectral_VexorSpectral_cufftDestroyNative(e, nullptr, h);
     },
     "Destroying plan\n",
     "cufftDestroy",
     {kPlan}},
    {"ExecC2C",
     [](JNIEnv* e, jobject h, jobject i, jobject o) {
         // Only C2C and Z2Z take a direction. This row passes -1 and the Z2Z row passes 1, so both
         // signs are covered.
         return Java_vexor_vexorspectral_VexorSpectral_cufftExecC2CNative(e, nullptr, h, i, o, -1);
     },
     "Executing cufftExecC2C\n",
     "cufftExecC2C",
     {kPlan, -1}},
    {"ExecR2C",
     [](JNIEnv* e, jobject h, jobject i, jobject o) {
         return Java_vexor_vexorspectral_VexorSpectral_cufftExecR2CNative(e, nullptr, h, i, o);
     },
     "Executing cufftExecR2C\n",
     "cufftExecR2C",
     {kPlan}},
    {"ExecC2R",
     [](JNIEnv* e, jobject h, jobject i, jobject o) {
         return Java_vexor_vexorspectral_VexorSpectral_cufftExecC2RNative(e, nullptr, h, i, o);
     },
     "Executing cufftExecC2R\n",
     "cufftExecC2R",
     {kPlan}},
    {"ExecZ2Z",
     [](JNIEnv* e, jobject h, jobject i, jobject o) {
         return Java_vexor_vexorspectral_VexorSpectral_cufftExecZ2ZNative(e, nullptr, h, i, o, 1);
     },
     "Executing cufftExecZ2Z\n",
     "cufftExecZ2Z",
     {kPlan, 1}},
    {"ExecD2Z",
     [](JNIEnv* e, jobject h, jobject i, jobject o) {
         return Java_vexor_vexorspectral_VexorSpectral_cufftExecD2ZNative(e, nullptr, h, i, o);
     },
     "Executing cufftExecD2Z\n",
     "cufftExecD2Z",
     {kPlan}},
    {"ExecZ2D",
     [](JNIEnv* e, jobject h, jobject i, jobject o) {
         return Java_vexor_vexorspectral_VexorSpectral_cufftExecZ2DNative(e, nullptr, h, i, o);
     },
     "Executing cufftExecZ2D\n",
     "cufftExecZ2D",
     {kPlan}},
};

// Both prefixes are 9 characters long. cufftDestroy matches neither, so it counts as neither plan
// creation nor transform.
bool isPlanEntry(const EntryPoint& entry) { return std::strncmp(entry.function, "cufftPlan", 9) == 0; }
bool isTransform(const EntryPoint& entry) { return std::strncmp(entry.function, "cufftExec", 9) == 0; }

// Notes how much had been written to standard output when the entry point first read a
// Java field, and counts the writes of `plan`.
struct ReadWatcher {
    // The counters are static because the replaced JNI entries are plain function pointers and
    // can't reach an instance. A value of -1 means that nothing has been read yet.
    static long writtenAtFirstRead;
    static int planWrites;
    vexortest::FakeEnv fake;

    static void noteRead() {
        // Later reads leave the first position untouched.
        if (writtenAtFirstRead >= 0) return;
        // Without the flush, text still in the stdio buffer would be missing from the offset of
        // the descriptor.
        std::fflush(stdout);
        // The offset of descriptor 1 serves as the count of bytes written, so standard output must
        // be redirected to a seekable file at this moment.
        writtenAtFirstRead = lseek(1, 0, SEEK_CUR);
    }

    explicit ReadWatcher(JNIEnv* env) : fake(env) {
        // Statics outlive the instance, so each new watcher has to clear what an earlier one left.
        writtenAtFirstRead = -1;
        planWrites = 0;
        // The replacement notes the read and forwards to the real table, so the native still sees
        // true values.
        fake.table.GetIntField = [](JNIEnv* e, jobject o, jfieldID f) -> jint {
            noteRead();
            return vexortest::FakeEnv::real->GetIntField(e, o, f);
        };
        fake.table.GetLongField = [](JNIEnv* e, jobject o, jfieldID f) -> jlong {
            noteRead();
            return vexortest::FakeEnv::real->GetLongField(e, o, f);
        };
        // Counts a write to any int field, whichever it is; the tests rely on `plan` being the one
        // that is written.
        fake.table.SetIntField = [](JNIEnv* e, jobject o, jfieldID f, jint v) {
            ++planWrites;
            vexortest::FakeEnv::real->SetIntField(e, o, f, v);
        };
    }
};
long ReadWatcher::writtenAtFirstRead = -1;
int ReadWatcher::planWrites = 0;

class EveryEntryPoint : public SpectralTest, public ::testing::WithParamInterface<EntryPoint> {
protected:
    jobject idata = nullptr;
    jobject odata = nullptr;

    void SetUp() override {
        SpectralTest::SetUp();
        // The input has an offset and must arrive as 0x1000 + 0x10 = 0x1010. The output has none
        // and must arrive as 0x2000.
        idata = vexortest::newPointer(env, 0x1000, 0x10);
        odata = vexortest::newPointer(env, 0x2000, 0);
    }
    // Uses the ordinary env; tests with a ReadWatcher invoke the row themselves to pass the
    // watched one.
    jint call(jobject handle) { return GetParam().call(env, handle, idata, odata); }
};

TEST_P(EveryEntryPoint, TracesAtLifecycleLevelAndHandsItsArgumentsToCufft) {
    const EntryPoint& entry = GetParam();
    jobject handle = newHandle(kPlan);
    // An arbitrary value that matches only if the status is handed through untouched.
    RecordingCufft::result = 0x7654321;
    // Differs from kPlan, so the check of planOnEntry can't confuse the id read from the handle
    // with the id stored by the call.
    RecordingCufft::storedPlan = 99;
    Logger::setLogLevel(LEVEL_LIFECYCLE);
    StdoutCapture out;
    EXPECT_EQ(call(handle), 0x7654321);  // CUFFT's status, unchanged
    EXPECT_EQ(out.text(), entry.trace);
    ASSERT_EQ(RecordingCufft::calls.size(), 1u);
    const CufftCall& made = RecordingCufft::calls[0];
    EXPECT_EQ(made.function, entry.function);
    EXPECT_EQ(made.values, entry.values);
    // Destroy takes neither branch: its plan id has already been compared among the values.
    if (isPlanEntry(entry)) {
        EXPECT_EQ(made.planOnEntry, kPlan);  // the plan variable starts from the handle
    } else if (isTransform(entry)) {
        EXPECT_EQ(made.in, reinterpret_cast<void*>(0x1010));
        EXPECT_EQ(made.out, reinterpret_cast<void*>(0x2000));
    }
    EXPECT_FALSE(env->ExceptionCheck());
}

TEST_P(EveryEntryPoint, WritesNothingAtTheInitialLevel) {
    StdoutCapture out;
    call(newHandle(kPlan));
    EXPECT_EQ(out.text(), "");
}

TEST_P(EveryEntryPoint, TracesBeforeReadingAnyJavaObject) {
    jobject handle = newHandle(kPlan);
    Logger::setLogLevel(LEVEL_LIFECYCLE);
    ReadWatcher watcher(env);
    StdoutCapture out;
    GetParam().call(watcher.fake.get(), handle, idata, odata);
    // The whole trace must be out by the first read, for example 16 bytes for "Destroying plan\n".
    // A native that read first would give 0, and one that never read would leave -1.
    EXPECT_EQ(ReadWatcher::writtenAtFirstRead, static_cast<long>(std::strlen(GetParam().trace)));
}

TEST_P(EveryEntryPoint, NullHandleRaisesAfterTheTraceAndCallsNothing) {
    const EntryPoint& entry = GetParam();
    Logger::setLogLevel(LEVEL_LIFECYCLE);
    StdoutCapture out;
    // A null handle yields a status and a pending exception together, and the message names the
    // CUFFT function rather than the Java method.
    EXPECT_EQ(call(nullptr), 1);  // CUFFT_INVALID_PLAN
    auto thrown = vexortest::takeException(env);
    EXPECT_EQ(out.text(), entry.trace);
    EXPECT_EQ(thrown.className, "java.lang.NullPointerException");
    EXPECT_EQ(thrown.message, std::string("Parameter 'handle' is null for ") + entry.function);
    EXPECT_TRUE(RecordingCufft::calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, EveryEntryPoint, ::testing::ValuesIn(entryPoints),
                         [](const auto& info) { return std::string(info.param.name); });

// A suite of its own, so that the tests below run for plan creation only.
class PlanEntryPoint : public EveryEntryPoint {};

TEST_P(PlanEntryPoint, CreatedPlanIdReachesTheHandle) {
    jobject handle = newHandle(kPlan);
    RecordingCufft::storedPlan = 4242;
    EXPECT_EQ(call(handle), 0);
    EXPECT_EQ(planOf(handle), 4242);
}

TEST_P(PlanEntryPoint, RefusalWithoutAnIdWritesBackThePreviousValue) {
    // The recorder now leaves the plan variable as it found it, so what comes back is the value
    // taken from the handle.
    RecordingCufft::storesPlan = false;
    RecordingCufft::result = 8;
    for (jint previous : {0, kPlan}) {
        jobject handle = newHandle(previous);
        ReadWatcher watcher(env);
        EXPECT_EQ(GetParam().call(watcher.fake.get(), handle, idata, odata), 8);
        // The field looks the same whether it was rewritten or skipped; only the count shows that
        // the write happened.
        EXPECT_EQ(ReadWatcher::planWrites, 1);
        EXPECT_EQ(planOf(handle), previous);
    }
}

// The write-back does not depend on the status: whatever the plan variable holds after the call
// goes into the handle, even a negative id.
TEST_P(PlanEntryPoint, IdStoredByAFailingCallStillReachesTheHandle) {
    jobject handle = newHandle(kPlan);
    RecordingCufft::storedPlan = -5;
    RecordingCufft::result = 5;
    EXPECT_EQ(call(handle), 5);
    EXPECT_EQ(planOf(handle), -5);
}

// Takes rows 0 to 2, which are Plan1d, Plan2d and Plan3d.
INSTANTIATE_TEST_SUITE_P(Table, PlanEntryPoint,
                         ::testing::ValuesIn(entryPoints.begin(), entryPoints.begin() + 3),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpectralTest, InvalidKindIsTracedAsPassedAndPlannedAsComplexToComplex) {
    jobject handle = newHandle(0);
    Logger::setLogLevel(LEVEL_LIFECYCLE);
    StdoutCapture out;
    // 43 is 0x2b, which is no CUFFT kind. The trace shows it as given, then the error line
    // follows, and CUFFT receives 0x29, complex to complex.
    Java_vexor_vexorspectral_VexorSpectral_cufftPlan2dNative(env, nullptr, handle, 4, 6, 43);
    EXPECT_EQ(out.text(),
              "Creating 2D plan for (4, 6) elements of type 43\nInvalid cufftType specified: 43\n");
    ASSERT_EQ(RecordingCufft::calls.size(), 1u);
    EXPECT_EQ(RecordingCufft::calls[0].values, (std::vector<int>{4, 6, 0x29}));
}

TEST_F(SpectralTest, DestroyLeavesThePlanIdAndHandsItOnAgain) {
    jobject handle = newHandle(kPlan);
    EXPECT_EQ(Java_vexor_vexorspectral_VexorSpectral_cufftDestroyNative(env, nullptr, handle), 0);
    RecordingCufft::result = 1;
    // The second call is not stopped by the binding: it reaches CUFFT with the same id, and
    // CUFFT's refusal comes back as the result.
    EXPECT_EQ(Java_vexor_vexorspectral_VexorSpectral_cufftDestroyNative(env, nullptr, handle), 1);
    EXPECT_EQ(planOf(handle), kPlan);
    ASSERT_EQ(RecordingCufft::calls.size(), 2u);
    EXPECT_EQ(RecordingCufft::calls[1].values, (std::vector<int>{kPlan}));
}

TEST_F(SpectralTest, TransformsReadThePlanAnewAndPassAddressesAsTheyAre) {
    jobject handle = newHandle(kPlan);
    jobject same = vexortest::newPointer(env, 0x4000, 0x40);
    Java_vexor_vexorspectral_VexorSpectral_cufftExecC2CNative(env, nullptr, handle, same, same, 12345);
    // Changing the field between the calls shows that the id is read from the handle each time,
    // not remembered.
    env->SetIntField(handle, cufftHandle_plan, 8);
    // A null Java reference as output reaches CUFFT as a null address and does not stop the call.
    Java_vexor_vexorspectral_VexorSpectral_cufftExecZ2ZNative(env, nullptr, handle, same, nullptr, INT_MIN);
    ASSERT_EQ(RecordingCufft::calls.size(), 2u);
    const CufftCall& inPlace = RecordingCufft::calls[0];
    EXPECT_EQ(inPlace.values, (std::vector<int>{kPlan, 12345}));  // any direction passes unchanged
    EXPECT_EQ(inPlace.in, reinterpret_cast<void*>(0x4040));
    // One Pointer used for both sides resolves twice to 0x4000 + 0x40, which asks for a transform
    // in place.
    EXPECT_EQ(inPlace.out, inPlace.in);
    const CufftCall& toNull = RecordingCufft::calls[1];
    EXPECT_EQ(toNull.values, (std::vector<int>{8, INT_MIN}));
    EXPECT_EQ(toNull.out, nullptr);
    EXPECT_EQ(planOf(handle), 8);
}

}  // namespace
