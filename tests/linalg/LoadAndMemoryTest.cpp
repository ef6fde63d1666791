// The BLAS binding's load-time set-up, start-up, error query and device memory.
#include <cstring>
#include <string>
#include <vector>

#include <cublas.h>

#include "JniCore.hpp"
#include "LinalgFixture.hpp"
#include "LookupRecorder.hpp"
#include "vexor_vexorlinalg_VexorLinalg.h"

using vexortest::StdoutCapture;

namespace {

// Calls the binding's entry points directly and checks their return values, the captured output
// and the fields left in Java Pointers. The load tests run the library's load against an
// environment that records each lookup, and can be told to refuse one, then compare the record
// with one expected sequence. The remaining tests cover start-up, allocation, free and the error
// query. They share the status word vexorLinalgStatus, which the fixture zeroes before each test
// and which the error query hands out and clears.
const std::vector<std::string> lookupOrder = {
    "class java/nio/Buffer", "method isDirect ()Z", "method hasArray ()Z", "method array ()Ljava/lang/Object;",
    "class vexor/Pointer", "field nativePointer J", "field buffer Ljava/nio/Buffer;",
    "field pointers [Lvexor/Pointer;", "field byteOffset J",
    "class vexor/vexorlinalg/cuComplex", "field x F", "field y F",
    "class vexor/vexorlinalg/cuDoubleComplex", "field x D", "field y D"};

TEST_F(LinalgTest, LoadLooksUpInOrderAndWritesNothing) {
    vexortest::LoadRun run = vexortest::loadWith(env, "", LEVEL_ERRORS);
    EXPECT_EQ(run.result, 0x00010004);
    EXPECT_EQ(run.output, "");
    // Only the leading lookups are compared, so lookups after cuDoubleComplex's fields may change
    // without failing here. The min keeps a shorter record at its own length instead of padding it
    // with empty strings.
    run.lookups.resize(std::min(run.lookups.size(), lookupOrder.size()));  // then the element classes
    EXPECT_EQ(run.lookups, lookupOrder);
}

TEST_F(LinalgTest, RefusedEnvironmentEndsTheLoadSilently) {
    vexortest::LoadRun run = vexortest::loadWith(env, "", LEVEL_MEMORY, JNI_EVERSION);
    EXPECT_EQ(run.result, -1);
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(run.lookups.empty());
}

// One refused lookup, the log line it causes and the last lookup recorded. The refused name
// carries no signature, so a name that several members share stops the load at the first of them:
// "y" ends at cuComplex's "field y F", and cuDoubleComplex is not reached.
struct LoadFailure {
    const char* failing;
    const char* line;
    const char* lastLookup;
};

class LoadFailures : public LinalgTest, public ::testing::WithParamInterface<LoadFailure> {};

TEST_P(LoadFailures, FirstMissingLookupIsLoggedAndEndsTheLoad) {
    const LoadFailure& c = GetParam();
    vexortest::LoadRun run = vexortest::loadWith(env, c.failing, LEVEL_LIFECYCLE);
    EXPECT_EQ(run.result, -1);
    // The whole output is compared, so a second failure line or any later message would fail the
    // test too.
    EXPECT_EQ(run.output, std::string("Initializing VexorLinalg\n") + c.line);
    EXPECT_EQ(run.lookups.back(), c.lastLookup);
}

// Classes are refused by their slashed JNI name but logged with dots; members are logged in
// quotes, without class or signature.
INSTANTIATE_TEST_SUITE_P(
    Table, LoadFailures,
    ::testing::Values(
        LoadFailure{"java/nio/Buffer", "Failed to access class java.nio.Buffer\n", "class java/nio/Buffer"},
        LoadFailure{"array", "Failed to access method 'array'\n", "method array ()Ljava/lang/Object;"},
        LoadFailure{"vexor/Pointer", "Failed to access class vexor.Pointer\n", "class vexor/Pointer"},
        LoadFailure{"pointers", "Failed to access field 'pointers'\n", "field pointers [Lvexor/Pointer;"},
        LoadFailure{"vexor/vexorlinalg/cuComplex", "Failed to access class vexor.vexorlinalg.cuComplex\n",
                    "class vexor/vexorlinalg/cuComplex"},
        LoadFailure{"vexor/vexorlinalg/cuDoubleComplex",
                    "Failed to access class vexor.vexorlinalg.cuDoubleComplex\n",
                    "class vexor/vexorlinalg/cuDoubleComplex"},
        LoadFailure{"y", "Failed to access field 'y'\n", "field y F"}));

TEST_F(LinalgTest, StartUpAndShutDownTraceAtLifecycleLevel) {
    Logger::setLogLevel(LEVEL_LIFECYCLE);
    // A value neither function produces: finding it again at the end shows that start-up and
    // shutdown leave the pending status alone, whereas a successful allocation resets it.
    vexorLinalgStatus = 42;
    StdoutCapture out;
    EXPECT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasInitNative(env, nullptr), 0);
    EXPECT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasShutdownNative(env, nullptr), 0);
    EXPECT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasInitNative(env, nullptr), 0);
    EXPECT_EQ(out.text(), "Initializing cublas\nShutting down cublas\nInitializing cublas\n");
    EXPECT_EQ(vexorLinalgStatus, 42);
}

TEST_F(LinalgTest, AllocationWritesTheAddressAndFreeLeavesIt) {
    Java_vexor_vexorlinalg_VexorLinalg_cublasInitNative(env, nullptr);
    // The offset starts at 24 so that the check for 0 below proves allocation resets it; a
    // leftover offset would not belong to the new block.
    jobject p = vexortest::newPointer(env, 0, 24);
    Logger::setLogLevel(LEVEL_LIFECYCLE);
    StdoutCapture out;
    vexorLinalgStatus = LINALG_BINDING_ERROR;
    EXPECT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasAllocNative(env, nullptr, 10, 4, p), 0);
    EXPECT_EQ(vexorLinalgStatus, 0);  // success discards an earlier pending status
    jlong address = vexortest::getLongField(env, p, "nativePointer");
    EXPECT_NE(address, 0);
    EXPECT_EQ(vexortest::getLongField(env, p, "byteOffset"), 0);
    EXPECT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasFreeNative(env, nullptr, p), 0);
    // Free does not clear the field, so the Java Pointer keeps a stale address that must not be
    // used or freed again.
    EXPECT_EQ(vexortest::getLongField(env, p, "nativePointer"), address);
    EXPECT_EQ(out.text(), "Allocating 10 elements of size 4 for 'devicePtr'\nFreeing device memory 'devicePtr'\n");
}

TEST_F(LinalgTest, LargeAllocationResolvesBackToItsAddress) {
    // Large blocks are mapped high: on a 32-bit target at or above 0x80000000, so the address
    // is stored sign-extended, as a negative long, and must still resolve to the block (the
    // stand-in frees only a block's own start).
    Java_vexor_vexorlinalg_VexorLinalg_cublasInitNative(env, nullptr);
    jobject p = vexortest::newPointer(env);
    // 1 << 20 elements of 4 bytes ask for 4 MiB, large enough to count as a large block.
    ASSERT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasAllocNative(env, nullptr, 1 << 20, 4, p), 0);
    jlong stored = vexortest::getLongField(env, p, "nativePointer");
    auto address = reinterpret_cast<uintptr_t>(getNativePointer(env, p));
    if (sizeof(void*) == 4) {
        ASSERT_GE(address, 0x80000000u);
        // On a 32-bit target, address 0x80000000 becomes the int32 -2147483648 and is stored as
        // 0xFFFFFFFF80000000; zero extension would give a positive long instead.
        EXPECT_EQ(stored, static_cast<jlong>(static_cast<int32_t>(address)));
        EXPECT_LT(stored, 0);
    } else {
        EXPECT_EQ(stored, static_cast<jlong>(address));
    }
    EXPECT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasFreeNative(env, nullptr, p), 0);
}

TEST_F(LinalgTest, FailedAllocationIsPendingUntilQueried) {
    Java_vexor_vexorlinalg_VexorLinalg_cublasInitNative(env, nullptr);
    // The preset address and offset must both survive, since a failed allocation may not touch the
    // Pointer.
    jobject p = vexortest::newPointer(env, 0x77, 3);
    EXPECT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasAllocNative(env, nullptr, 0, 4, p), 7);
    EXPECT_EQ(vexortest::getLongField(env, p, "nativePointer"), 0x77);
    EXPECT_EQ(vexortest::getLongField(env, p, "byteOffset"), 3);
    // The failure is reported twice, as the return value and through this query, which clears it,
    // so the next query gives 0.
    EXPECT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasGetErrorNative(env, nullptr), 7);
    EXPECT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasGetErrorNative(env, nullptr), 0);
    // A foreign address is refused by the stand-in and reported the same way.
    EXPECT_NE(Java_vexor_vexorlinalg_VexorLinalg_cublasFreeNative(env, nullptr, p), 0);
    EXPECT_NE(Java_vexor_vexorlinalg_VexorLinalg_cublasGetErrorNative(env, nullptr), 0);
}

TEST_F(LinalgTest, NullDevicePointerRaisesAndKeepsThePendingStatus) {
    // The null check returns LINALG_BINDING_ERROR without storing it, so the query at the end
    // still finds this 99.
    vexorLinalgStatus = 99;
    Logger::setLogLevel(LEVEL_MEMORY);
    StdoutCapture out;
    EXPECT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasAllocNative(env, nullptr, 1, 4, nullptr), LINALG_BINDING_ERROR);
    // Taken before the next native call, because most JNI functions must not be called while an
    // exception is pending.
    auto thrown = vexortest::takeException(env);
    EXPECT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasFreeNative(env, nullptr, nullptr), LINALG_BINDING_ERROR);
    auto thrownFree = vexortest::takeException(env);
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(thrown.className, "java.lang.NullPointerException");
    EXPECT_EQ(thrown.message, "Parameter 'devicePtr' is null for cublasAlloc");
    EXPECT_EQ(thrownFree.message, "Parameter 'devicePtr' is null for cublasFree");
    EXPECT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasGetErrorNative(env, nullptr), 99);
}

TEST_F(LinalgTest, ErrorQueryPrefersTheCublasError) {
    Java_vexor_vexorlinalg_VexorLinalg_cublasInitNative(env, nullptr);
    cublasSgemv('X', 1, 1, 1.0f, nullptr, 1, nullptr, 1, 0.0f, nullptr, 1);  // records INVALID_VALUE
    // Two errors are now outstanding, one inside CUBLAS and one in the binding. The query returns
    // the 7 from CUBLAS and drops the binding's error with it, which is why the second query gives
    // 0.
    vexorLinalgStatus = LINALG_BINDING_ERROR;
    EXPECT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasGetErrorNative(env, nullptr), 7);
    EXPECT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasGetErrorNative(env, nullptr), 0);
}

}  // namespace
