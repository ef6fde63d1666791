// The marshalling core: Logger, lookups, exceptions and Pointer addresses.
#include <string>

#include "CoreFixture.hpp"
#include "Identifiers.hpp"
#include "JniCore.hpp"

using vexortest::StdoutCapture;

namespace {

// Exercises the parts of the core that the bindings build on: the level filter of the logger, the
// lookup of fields and methods, the raising of exceptions by class name, and the conversion
// between a Pointer's two fields and a native address. The logger tests need no VM and share one
// process-wide level, so a test that changes it has to put it back. The others run on CoreTest's
// looked-up identifiers and swap single JNI functions to see which calls are made.
struct LevelCase {
    int32_t current;
    LogLevel message;
    bool written;
};

class LoggerLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LoggerLevels, WritesOnlyMessagesAtOrBelowTheCurrentLevel) {
    const LevelCase& c = GetParam();
    // The cast lets numbers outside the named levels through, such as -5 and 100; the filter has
    // to order them like any other number.
    Logger::setLogLevel(static_cast<LogLevel>(c.current));
    StdoutCapture out;
    Logger::log(c.message, "m%d\n", 7);
    EXPECT_EQ(out.text(), c.written ? "m7\n" : "");
    Logger::setLogLevel(LEVEL_ERRORS);
}

// Both sides of the boundary are covered: a LEVEL_MEMORY message is written at 6 and at 100 but
// not at 5, and at 0 even errors are silent.
INSTANTIATE_TEST_SUITE_P(
    Table, LoggerLevels,
    ::testing::Values(LevelCase{1, LEVEL_ERRORS, true}, LevelCase{1, LEVEL_CALLS, false},
                      LevelCase{1, LEVEL_LIFECYCLE, false}, LevelCase{1, LEVEL_MEMORY, false},
                      LevelCase{0, LEVEL_ERRORS, false}, LevelCase{-5, LEVEL_ERRORS, false},
                      LevelCase{6, LEVEL_MEMORY, true}, LevelCase{5, LEVEL_MEMORY, false},
                      LevelCase{100, LEVEL_MEMORY, true}));

TEST(Logger, StartsAtErrorsAndAddsNothingBetweenMessages) {
    EXPECT_EQ(Logger::currentLogLevel.load(), 1);
    StdoutCapture out;
    Logger::log(LEVEL_ERRORS, "%2.1f  ", 1.25);
    Logger::log(LEVEL_ERRORS, "next\n");
    // 1.25 is exact in binary, so the tie rounds to the even digit and prints 1.2; the two blanks
    // come from the first format.
    EXPECT_EQ(out.text(), "1.2  next\n");
}

TEST_F(CoreTest, InitForMissingMemberLogsOnceAndStoresNull) {
    jclass cls = env->FindClass("vexor/Pointer");
    // Both identifiers start out non-null, so the null checks below prove that a failed init
    // overwrites them.
    jfieldID field = Pointer_nativePointer;
    jmethodID method = Buffer_isDirect;
    StdoutCapture out;
    EXPECT_FALSE(init(env, cls, field, "missing", "J"));
    EXPECT_TRUE(env->ExceptionCheck());  // the VM's error stays pending
    env->ExceptionClear();
    EXPECT_FALSE(init(env, cls, method, "gone", "()V"));
    env->ExceptionClear();
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(method, nullptr);
    EXPECT_EQ(out.text(), "Failed to access field 'missing'\nFailed to access method 'gone'\n");
    EXPECT_TRUE(init(env, cls, field, "byteOffset", "J"));
    EXPECT_EQ(field, Pointer_byteOffset);
}

TEST_F(CoreTest, ThrowByNameRaisesOneExceptionOrLeavesTheLookupError) {
    ThrowByName(env, "java/lang/IllegalStateException", "boom");
    auto thrown = vexortest::takeException(env);
    EXPECT_EQ(thrown.className, "java.lang.IllegalStateException");
    EXPECT_EQ(thrown.message, "boom");

    // A lambda stored in a C function table cannot capture, hence the static counter, set to zero
    // again for repeated runs.
    static int deletes;
    deletes = 0;
    vexortest::FakeEnv fake(env);
    fake.table.DeleteLocalRef = [](JNIEnv* e, jobject ref) {
        ++deletes;
        vexortest::FakeEnv::real->DeleteLocalRef(e, ref);
    };
    ThrowByName(fake.get(), "no/such/Class", "lost");
    EXPECT_EQ(vexortest::takeException(env).className, "java.lang.NoClassDefFoundError");
    EXPECT_EQ(deletes, 1);
}

constexpr bool kNarrow = sizeof(void*) == 4;

TEST_F(CoreTest, NativePointerIsTheSumInNativeWidth) {
    // On a 32-bit target only the low 32 bits of both fields count, added modulo 2^32.
    struct Case {
        jlong nativePointer, byteOffset;
        uint64_t narrow, wide;
    } cases[] = {
        {0x1000, 16, 0x1010, 0x1010},
        {(1LL << 32) + 0x1000, 16, 0x1010, (1ULL << 32) + 0x1010},
        {0xFFFFFFF0, 0x20, 0x10, 0x100000010ULL},
        {0x1000, -16, 0xFF0, 0xFF0},
    };
    // In the third case 0xFFFFFFF0 + 0x20 is 0x100000010, of which a 32-bit target keeps 0x10.
    for (const Case& c : cases) {
        jobject p = vexortest::newPointer(env, c.nativePointer, c.byteOffset);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(getNativePointer(env, p)), kNarrow ? c.narrow : c.wide);
    }
}

TEST(Widths, AddressesWidenBySignExtensionOnNarrowTargets) {
    void* high = reinterpret_cast<void*>(static_cast<uintptr_t>(0x80001000u));
    // Read as a signed 32-bit number, 0x80001000 is 0x80001000 - 2^32 = -0x7FFFF000.
    EXPECT_EQ(addressToLong(high), kNarrow ? -0x7FFFF000LL : 0x80001000LL);
    EXPECT_EQ(longToAddress(addressToLong(high)), high);
}

TEST_F(CoreTest, AddressFunctionsMakeNoJniCallForNull) {
    vexortest::FakeEnv fake(env);
    fake.table.GetLongField = [](JNIEnv*, jobject, jfieldID) -> jlong {
        ADD_FAILURE();
        return 0;
    };
    fake.table.SetLongField = [](JNIEnv*, jobject, jfieldID, jlong) { ADD_FAILURE(); };
    EXPECT_EQ(getNativePointer(fake.get(), nullptr), nullptr);
    setNativePointer(fake.get(), nullptr, 5);
}

TEST_F(CoreTest, SetNativePointerWritesTheValueAndClearsTheOffset) {
    // The old offset of 24 must go, or the next address computed from this Pointer would lie 24
    // bytes too far.
    jobject p = vexortest::newPointer(env, 1, 24);
    setNativePointer(env, p, static_cast<jlong>(0xFFFFFFFF80001000ULL));
    EXPECT_EQ(vexortest::getLongField(env, p, "nativePointer"), static_cast<jlong>(0xFFFFFFFF80001000ULL));
    EXPECT_EQ(vexortest::getLongField(env, p, "byteOffset"), 0);
}

}  // namespace
