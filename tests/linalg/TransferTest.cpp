// Vector and matrix transfers with every kind of host memory.
#include <cublas.h>

#include <string>
#include <vector>

#include "JniCore.hpp"
#include "LinalgFixture.hpp"
#include "vexor_vexorlinalg_VexorLinalg.h"

using vexortest::StdoutCapture;

namespace {

// Adds nothing to the fixture but gives these tests a suite name of their own, over a device block
// of 64 floats.
class TransferTest : public DeviceMemoryTest<64> {};

TEST_F(TransferTest, VectorRoundTripThroughAHeapArrayWithStrides) {
    // With a host increment of 2 the three elements sent are 1, 3 and 5, and they land side by
    // side on the device.
    jfloatArray source = floats({1, 2, 3, 4, 5, 6});
    EXPECT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasSetVectorNative(env, nullptr, 3, 4, arrayPointer(source), 2,
                                                                      device, 1), 0);
    EXPECT_EQ(deviceFloats()[0], 1);
    EXPECT_EQ(deviceFloats()[2], 5);
    // The target Pointer starts 4 bytes into the array, so element 0 must stay 0 and the values
    // fill elements 1 to 3.
    jfloatArray target = floats({0, 0, 0, 0});
    EXPECT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasGetVectorNative(env, nullptr, 3, 4, device, 1,
                                                                      arrayPointer(target, 4), 1), 0);
    EXPECT_EQ(contents(target), (std::vector<float>{0, 1, 3, 5}));
}

TEST_F(TransferTest, MatrixRoundTripThroughADirectBufferAndANativeAddress) {
    float host[6] = {1, 2, 3, 4, 5, 6};  // 2 x 3, leading dimension 2
    jobject direct = vexortest::newPointer(env);
    // The Pointer reaches host memory only through its buffer field here; it has been given no
    // address of its own.
    vexortest::setObjectField(env, direct, "buffer", "Ljava/nio/Buffer;", env->NewDirectByteBuffer(host, sizeof host));
    // Device matrix with leading dimension 4.
    EXPECT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasSetMatrixNative(env, nullptr, 2, 3, 4, direct, 2, device, 4), 0);
    // Column j starts at 4 * j on the device. The 3 opens column 1 at index 4, and the 6 is row 1
    // of column 2, at 2 * 4 + 1 = 9.
    EXPECT_EQ(deviceFloats()[4], 3);
    EXPECT_EQ(deviceFloats()[9], 6);
    float back[6] = {};
    jobject native = vexortest::newPointer(env, addressToLong(back), 0);
    EXPECT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasGetMatrixNative(env, nullptr, 2, 3, 4, device, 4, native, 2), 0);
    // Going back to leading dimension 2 drops the gaps between the columns, so all six floats must
    // equal the source.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(back[i], host[i]);
}

TEST_F(TransferTest, TraceLinesAtLifecycleLevelOnly) {
    float host[4] = {};
    jobject native = vexortest::newPointer(env, addressToLong(host), 0);
    Logger::setLogLevel(LEVEL_LIFECYCLE);
    StdoutCapture out;
    Java_vexor_vexorlinalg_VexorLinalg_cublasGetVectorNative(env, nullptr, 3, 4, device, 1, native, 1);
    Java_vexor_vexorlinalg_VexorLinalg_cublasSetVectorNative(env, nullptr, 3, 4, native, 1, device, 1);
    Java_vexor_vexorlinalg_VexorLinalg_cublasGetMatrixNative(env, nullptr, 2, 2, 4, device, 2, native, 2);
    Java_vexor_vexorlinalg_VexorLinalg_cublasSetMatrixNative(env, nullptr, 2, 2, 4, native, 2, device, 2);
    // One more transfer at level 4 must add nothing: five calls, four expected lines.
    Logger::setLogLevel(static_cast<LogLevel>(4));
    Java_vexor_vexorlinalg_VexorLinalg_cublasGetVectorNative(env, nullptr, 3, 4, device, 1, native, 1);
    EXPECT_EQ(out.text(),
              "Getting 3 elements of size 4 from 'x' with inc 1 to java with inc 1\n"
              "Setting 3 elements of size 4 from java with inc 1 to 'y' with inc 1\n"
              "Getting 2x2 elements of size 4 from 'A' with lda 2 to java with ldb 2\n"
              "Setting 2x2 elements of size 4 from java with lda 2 to 'B' with ldb 2\n");
}

TEST_F(TransferTest, NullParametersNameTheFirstNullOne) {
    Logger::setLogLevel(LEVEL_MEMORY);
    StdoutCapture out;
    // Both Pointers are null and 'A' must be the one named, which fixes the order of the checks.
    // In the calls below only one is null, and `device` merely fills the other place.
    EXPECT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasGetMatrixNative(env, nullptr, 1, 1, 4, nullptr, 1, nullptr, 1),
              LINALG_BINDING_ERROR);
    EXPECT_EQ(vexortest::takeException(env).message, "Parameter 'A' is null for cublasGetMatrix");
    EXPECT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasSetMatrixNative(env, nullptr, 1, 1, 4, device, 1, nullptr, 1),
              LINALG_BINDING_ERROR);
    EXPECT_EQ(vexortest::takeException(env).message, "Parameter 'B' is null for cublasSetMatrix");
    EXPECT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasGetVectorNative(env, nullptr, 1, 4, nullptr, 1, device, 1),
              LINALG_BINDING_ERROR);
    EXPECT_EQ(vexortest::takeException(env).message, "Parameter 'x' is null for cublasGetVector");
    EXPECT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasSetVectorNative(env, nullptr, 1, 4, device, 1, nullptr, 1),
              LINALG_BINDING_ERROR);
    EXPECT_EQ(vexortest::takeException(env).message, "Parameter 'y' is null for cublasSetVector");
    // None of the refused calls may have printed a transfer line.
    EXPECT_EQ(out.text(), "");
}

TEST_F(TransferTest, HostMemoryTooSmallIsRefusedBeforeTheCall) {
    // Three floats are 12 bytes, and the offset of 4 leaves 8, while three elements of size 4 need
    // 12.
    jfloatArray small = floats({9, 9, 9});
    StdoutCapture out;
    EXPECT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasGetVectorNative(env, nullptr, 3, 4, device, 1,
                                                                      arrayPointer(small, 4), 1),
              LINALG_BINDING_ERROR);
    // The whole output is compared, so this also shows that no other line was printed. The failure
    // is reported by the return value and this message, not by a Java exception.
    EXPECT_EQ(out.text(), "Parameter 'y' of cublasGetVector needs 12 bytes of host memory but has 8\n");
    EXPECT_EQ(contents(small), (std::vector<float>{9, 9, 9}));
    EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(TransferTest, PointerThatDesignatesNothingIsABindingError) {
    // The Pointer object itself is not null, so this is not the NullPointerException case: it has
    // no address, buffer or array behind it, and only the status reports that.
    EXPECT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasSetVectorNative(env, nullptr, 1, 4, vexortest::newPointer(env),
                                                                      1, device, 1),
              LINALG_BINDING_ERROR);
    EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(TransferTest, DeviceRangeOutsideTheAllocationIsAStatus) {
    // Larger than any transfer below, so that only the device side can be at fault.
    float host[128] = {};
    jobject native = vexortest::newPointer(env, addressToLong(host), 0);
    // 65 floats are one more than the device block holds.
    EXPECT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasSetVectorNative(env, nullptr, 65, 4, native, 1, device, 1),
              CUBLAS_STATUS_MAPPING_ERROR);
    vexorLinalgStatus = 5;
    // An increment of 0 is rejected as an invalid value, which is a different status from the
    // range error above.
    EXPECT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasGetVectorNative(env, nullptr, 2, 4, device, 0, native, 1),
              CUBLAS_STATUS_INVALID_VALUE);
    EXPECT_EQ(vexorLinalgStatus, 5);  // transfers leave the pending status alone
}

TEST_F(TransferTest, PointerTableIsSentAndWrittenBack) {
    // A device table of two addresses: Set sends the elements' addresses, Get writes back.
    jclass pointerClass = env->FindClass("vexor/Pointer");
    jobjectArray elements = env->NewObjectArray(2, pointerClass, nullptr);
    // These addresses are only moved around as numbers and never read through, so they need not
    // exist. 0x1000 plus the byte offset 8 must arrive as 0x1008.
    env->SetObjectArrayElement(elements, 0, vexortest::newPointer(env, 0x1000, 8));
    env->SetObjectArrayElement(elements, 1, vexortest::newPointer(env, 0x2000, 0));
    jobject table = vexortest::newPointer(env);
    vexortest::setObjectField(env, table, "pointers", "[Lvexor/Pointer;", elements);
    const jint size = static_cast<jint>(sizeof(void*));
    EXPECT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasSetVectorNative(env, nullptr, 2, size, table, 1, device, 1), 0);
    auto* sent = reinterpret_cast<uintptr_t*>(deviceFloats());
    EXPECT_EQ(sent[0], 0x1008u);
    // Changes only the second device entry, so the read-back has one unchanged and one new address
    // to deliver.
    sent[1] = 0x3000;
    EXPECT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasGetVectorNative(env, nullptr, 2, size, device, 1, table, 1), 0);
    jobject first = env->GetObjectArrayElement(elements, 0);
    jobject second = env->GetObjectArrayElement(elements, 1);
    // Even the unchanged entry is rewritten: the former 0x1000 with offset 8 comes back as 0x1008
    // with offset 0. Both forms designate the same place, but the offset must be cleared or it
    // would be added twice.
    EXPECT_EQ(vexortest::getLongField(env, first, "nativePointer"), 0x1008);
    EXPECT_EQ(vexortest::getLongField(env, first, "byteOffset"), 0);
    EXPECT_EQ(vexortest::getLongField(env, second, "nativePointer"), 0x3000);
}

}  // namespace
