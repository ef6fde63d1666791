// Sparse-matrix creation: its three host arrays resolved, checked, lent and given back, the
// refusals that keep CUDPP from reading memory it was not lent, and the product.
#include <vexor_devheap.h>

#include <cctype>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "CriticalRegionWatch.hpp"
#include "JniCore.hpp"
#include "PrimitivesFixture.hpp"
#include "vexor_vexorprimitives_VexorPrimitives.h"

using vexortest::CriticalRegionWatch;
using vexortest::StdoutCapture;

namespace {

// Calls the sparse-matrix natives directly with host arrays wrapped in Java pointers. Each test
// checks some of the trace on standard output, the argument words recorded for the CUDPP call, and
// the nativeID left in the handle. Static makers build the good and faulty pointers, so that the
// refusal table can store them as plain function pointers and run them once a test has its env.
// Tests that stub CUDPP look at lending and release alone; where a successful call goes through
// unstubbed, the test destroys the matrix itself.
class SparseMatrixTest : public PrimitivesTest {
public:
    // The host arrays of [[1 2] [0 3]] in compressed rows, and faulty ones.
    static jobject values(SparseMatrixTest& t) { return t.floats({1, 2, 3}); }
    // Holds one start per row and no closing entry: row 0 covers entries 0 and 1, and row 1 runs
    // from entry 2 to the end, which the count of 3 non-zeros gives.
    static jobject rowStarts(SparseMatrixTest& t) { return t.ints({0, 2}); }
    static jobject columns(SparseMatrixTest& t) { return t.ints({0, 1, 1}); }
    static jobject nothing(SparseMatrixTest& t) { return vexortest::newPointer(t.env); }
    static jobject twoValues(SparseMatrixTest& t) { return t.floats({1, 2}); }
    static jobject oneRowStart(SparseMatrixTest& t) { return t.ints({0}); }
    // An offset of 4 bytes skips one int, so 8 of the 12 bytes remain, too few for three column
    // indices.
    static jobject columnsFromTheSecond(SparseMatrixTest& t) {
        jobject pointer = columns(t);
        vexortest::setLongField(t.env, pointer, "byteOffset", 4);
        return pointer;
    }
    // A read-only view of a wrapped array reports neither a direct address nor an accessible
    // array, so its memory can't be reached either way. The array has the two elements that two
    // rows need, which leaves the access as the only ground for refusal.
    static jobject readOnlyRowStarts(SparseMatrixTest& t) {
        JNIEnv* env = t.env;
        jintArray array = env->NewIntArray(2);
        jclass intBuffer = env->FindClass("java/nio/IntBuffer");
        jobject buffer = env->CallStaticObjectMethod(
            intBuffer, env->GetStaticMethodID(intBuffer, "wrap", "([I)Ljava/nio/IntBuffer;"), array);
        jobject readOnly = env->CallObjectMethod(
            buffer, env->GetMethodID(intBuffer, "asReadOnlyBuffer", "()Ljava/nio/IntBuffer;"));
        jobject pointer = vexortest::newPointer(env);
        vexortest::setObjectField(env, pointer, "buffer", "Ljava/nio/Buffer;", readOnly);
        return pointer;
    }

protected:
    // These overloads without a parameter serve the test bodies. Where the refusal table names
    // SparseMatrixTest::values, the function-pointer type of the field selects the static
    // overload.
    jobject values() { return values(*this); }
    jobject rowStarts() { return rowStarts(*this); }
    jobject columns() { return columns(*this); }
    jobject floatConfig() { return configuration(CUDPP_SPMVMULT, CUDPP_ADD, CUDPP_FLOAT, 0); }

    // The defaults fit the good arrays: 3 non-zeros and 2 rows require 12 bytes of values, 8 of
    // row starts and 12 of columns.
    jint create(jobject matrix, jobject A, jobject rows, jobject cols, jlong nnz = 3, jlong numRows = 2) {
        return Java_vexor_vexorprimitives_VexorPrimitives_cudppSparseMatrixNative(
            env, nullptr, matrix, floatConfig(), nnz, numRows, A, rows, cols);
    }

    // The %p item is the JNI reference itself, not the address the Pointer holds. A test must
    // therefore keep the very reference it passes to the native and build the expected line from
    // that.
    static std::string initLine(jobject pointer) {
        char line[96];
        std::snprintf(line, sizeof line, "Initializing pointer data for Java Pointer object %p\n",
                      static_cast<void*>(pointer));
        return line;
    }
    static constexpr const char* kArrayLent = "Obtaining host memory from array in java buffer\n";
    static constexpr const char* kArrayReleased = "Releasing host memory from array in java buffer\n";
};

TEST_F(SparseMatrixTest, LendsTheThreeArraysInOrderAndReleasesThemInOrder) {
    jobject matrix = handle();
    jobject A = values(), rows = rowStarts(), cols = columns();
    Logger::setLogLevel(LEVEL_MEMORY);
    StdoutCapture out;
    EXPECT_EQ(create(matrix, A, rows, cols), CUDPP_SUCCESS);
    // Every array is announced and lent before the next one is touched, and no release comes
    // before the last lending.
    EXPECT_EQ(out.text(), "Executing cudppSparseMatrix\n" + initLine(A) + kArrayLent + initLine(rows) +
                              kArrayLent + initLine(cols) + kArrayLent + kArrayReleased + kArrayReleased +
                              kArrayReleased);
    // The level goes back down so that the product and the destruction below add no memory trace.
    Logger::setLogLevel(LEVEL_ERRORS);
    jlong id = nativeID(matrix);
    EXPECT_NE(id, kNoPlan);

    // y = A x on the device.
    auto* x = static_cast<float*>(vexorDevAlloc(2 * sizeof(float)));
    auto* y = static_cast<float*>(vexorDevAlloc(2 * sizeof(float)));
    // The vectors are written and read through plain pointers, so this device heap has to be
    // addressable by the host. The values 1 and 10 keep the two columns apart in the sums.
    x[0] = 1;
    x[1] = 10;
    // The result vector y comes before the operand x in the argument list.
    EXPECT_EQ(Java_vexor_vexorprimitives_VexorPrimitives_cudppSparseMatrixVectorMultiplyNative(
                  env, nullptr, matrix, vexortest::newPointer(env, addressToLong(y)),
                  vexortest::newPointer(env, addressToLong(x))),
              CUDPP_SUCCESS);
    // Row 0 gives 1*1 + 2*10 = 21, and row 1 gives 3*10 = 30.
    EXPECT_EQ(y[0], 21);
    EXPECT_EQ(y[1], 30);
    EXPECT_EQ(Java_vexor_vexorprimitives_VexorPrimitives_cudppDestroySparseMatrixNative(env, nullptr, matrix),
              CUDPP_SUCCESS);
    // Destroying does not reset the handle: nativeID still names the matrix that is gone.
    EXPECT_EQ(nativeID(matrix), id);
    vexorDevFree(x);
    vexorDevFree(y);
}

TEST_F(SparseMatrixTest, HeldArraysAreGivenBackBeforeATableIsWrittenBack) {
    // A table of addresses makes no meaningful row starts, so CUDPP is stubbed and never
    // interprets them.
    stubCudpp();
    jclass pointerClass = env->FindClass("vexor/Pointer");
    jobjectArray elements = env->NewObjectArray(2, pointerClass, nullptr);
    env->SetObjectArrayElement(elements, 0, vexortest::newPointer(env, 0x1000, 8));
    env->SetObjectArrayElement(elements, 1, vexortest::newPointer(env, 0x2000));
    jobject table = vexortest::newPointer(env);
    // A Pointer with a pointer table stands in the place of the row starts. Its two addresses take
    // at least the 8 bytes that two rows need.
    vexortest::setObjectField(env, table, "pointers", "[Lvexor/Pointer;", elements);
    jobject A = values(), cols = columns();
    Logger::setLogLevel(LEVEL_MEMORY);
    StdoutCapture out;
    EXPECT_EQ(create(handle(), A, table, cols), CUDPP_SUCCESS);
    // The table is lent second but finished last. Its write-back needs JNI calls, which are
    // forbidden while a primitive array is held critically, so both arrays must go back first.
    EXPECT_EQ(out.text(), "Executing cudppSparseMatrix\n" + initLine(A) + kArrayLent + initLine(table) +
                              "Obtaining pointers in host memory\n" + initLine(cols) + kArrayLent +
                              kArrayReleased + kArrayReleased + "Releasing host memory of pointers\n");
    jobject first = env->GetObjectArrayElement(elements, 0);
    // The write-back folds the offset into the address: 0x1000 + 8 becomes 0x1008 and byteOffset
    // becomes 0, so the sum of the two is unchanged.
    EXPECT_EQ(vexortest::getLongField(env, first, "nativePointer"), 0x1008);
    EXPECT_EQ(vexortest::getLongField(env, first, "byteOffset"), 0);
}

TEST_F(SparseMatrixTest, ArraysGoBackWithModeZeroAfterAFailedCallAndNoJniRunsWhileTheyAreHeld) {
    stubCudpp(CUDPP_ERROR_ILLEGAL_CONFIGURATION);
    // Starting from 5 shows that the call itself stored kNoPlan; a fresh handle could not prove
    // that.
    jobject matrix = handle(5);
    jobject A = values(), rows = rowStarts(), cols = columns();
    // The native gets the watching env, while the objects above were made through the ordinary one
    // and do not count.
    CriticalRegionWatch watch(env);
    JNIEnv* watched = watch.get();
    EXPECT_EQ(Java_vexor_vexorprimitives_VexorPrimitives_cudppSparseMatrixNative(
                  watched, nullptr, matrix, floatConfig(), 3, 2, A, rows, cols),
              CUDPP_ERROR_ILLEGAL_CONFIGURATION);
    // Mode 0 tells the VM to copy the contents back and free any copy, so a failed call releases
    // its arrays just as a successful one does.
    EXPECT_EQ(CriticalRegionWatch::modes, (std::vector<jint>{0, 0, 0}));
    EXPECT_EQ(CriticalRegionWatch::depth, 0);
    EXPECT_EQ(CriticalRegionWatch::callsInside, 0);
    EXPECT_EQ(nativeID(matrix), kNoPlan);
}

TEST_F(SparseMatrixTest, AnArrayThatHoldsTwoHostArraysIsHeldOnce) {
    // Row starts and columns in one int[]: a VM that hands out copies must hand out one.
    jintArray indices = env->NewIntArray(5);
    const jint starts[5] = {0, 2, 0, 1, 1};
    env->SetIntArrayRegion(indices, 0, 5, starts);
    jobject rows = bufferPointer(indices, "java/nio/IntBuffer", "([I)Ljava/nio/IntBuffer;");
    jobject cols = bufferPointer(indices, "java/nio/IntBuffer", "([I)Ljava/nio/IntBuffer;");
    // The two row starts fill the first 8 of 20 bytes. The remaining 12 are exactly what three
    // columns need.
    vexortest::setLongField(env, cols, "byteOffset", 8);
    jobject matrix = handle();
    CriticalRegionWatch watch(env, true);
    EXPECT_EQ(Java_vexor_vexorprimitives_VexorPrimitives_cudppSparseMatrixNative(watch.get(), nullptr, matrix,
                                                                                  floatConfig(), 3, 2, values(),
                                                                                  rows, cols),
              CUDPP_SUCCESS);
    // Three arguments lead to two holds, one for the values and one for the shared int[].
    EXPECT_EQ(CriticalRegionWatch::holds, 2);
    EXPECT_EQ(CriticalRegionWatch::modes, (std::vector<jint>{0, 0}));
    EXPECT_EQ(CriticalRegionWatch::callsInside, 0);
    // An assertion rather than an expectation, because the next line indexes the first call.
    ASSERT_EQ(cudppCalls().size(), 1u);
    // Separate copies would lie at unrelated addresses, so a distance equal to the byteOffset
    // shows that both words point into one hold.
    EXPECT_EQ(cudppCalls()[0].words[9] - cudppCalls()[0].words[8], 8u);  // the same elements, 8 bytes on
    EXPECT_EQ(Java_vexor_vexorprimitives_VexorPrimitives_cudppDestroySparseMatrixNative(env, nullptr, matrix),
              CUDPP_SUCCESS);
}

// One faulty set of arguments and the output it must cause. It stores makers instead of objects
// because a jobject can be created only with the env of a running test.
struct Refusal {
    const char* what;
    const char* line;  // level 1
    jobject (*A)(SparseMatrixTest&);
    jobject (*rows)(SparseMatrixTest&);
    jobject (*cols)(SparseMatrixTest&);
};

// GoogleTest finds this by argument-dependent lookup and prints the description in place of the
// raw bytes of the struct.
void PrintTo(const Refusal& refusal, std::ostream* os) { *os << refusal.what; }

class SparseMatrixRefusals : public SparseMatrixTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SparseMatrixRefusals, CudppIsNotCalledAndTheHandleIsTheNoPlanHandle) {
    const Refusal& r = GetParam();
    jobject matrix = handle(5);
    jobject A = r.A(*this), rows = r.rows(*this), cols = r.cols(*this);
    StdoutCapture out;
    EXPECT_EQ(create(matrix, A, rows, cols), PRIMITIVES_BINDING_ERROR);
    EXPECT_EQ(out.text(), r.line);
    EXPECT_TRUE(cudppCalls().empty());
    EXPECT_EQ(nativeID(matrix), kNoPlan);
    // These refusals are reported by the return value alone; no Java exception accompanies them.
    EXPECT_FALSE(env->ExceptionCheck());
}

// Each row spoils one argument and leaves the other two good. The sizes in the messages are counts
// times 4 bytes: three values need 12 and two give 8, two row starts need 8 and one gives 4.
INSTANTIATE_TEST_SUITE_P(
    Table, SparseMatrixRefusals,
    ::testing::Values(
        Refusal{"values designate nothing", "", SparseMatrixTest::nothing, SparseMatrixTest::rowStarts,
                SparseMatrixTest::columns},
        Refusal{"columns designate nothing", "", SparseMatrixTest::values, SparseMatrixTest::rowStarts,
                SparseMatrixTest::nothing},
        Refusal{"row starts in a read-only buffer", "Buffer is neither direct nor has an array\n",
                SparseMatrixTest::values, SparseMatrixTest::readOnlyRowStarts, SparseMatrixTest::columns},
        Refusal{"two values for three",
                "Parameter 'A' of cudppSparseMatrix needs 12 bytes of host memory but has 8\n",
                SparseMatrixTest::twoValues, SparseMatrixTest::rowStarts, SparseMatrixTest::columns},
        Refusal{"one row start for two rows",
                "Parameter 'h_rowIndices' of cudppSparseMatrix needs 8 bytes of host memory but has 4\n",
                SparseMatrixTest::values, SparseMatrixTest::oneRowStart, SparseMatrixTest::columns},
        Refusal{"columns moved past their end",
                "Parameter 'h_indices' of cudppSparseMatrix needs 12 bytes of host memory but has 8\n",
                SparseMatrixTest::values, SparseMatrixTest::rowStarts,
                SparseMatrixTest::columnsFromTheSecond}),
    [](const ::testing::TestParamInfo<Refusal>& info) {
        std::string name;
        // Test names may hold only letters, digits and underscores, so "two values for three"
        // becomes "two_values_for_three". The cast matters because isalnum is undefined for
        // negative char values.
        for (const char* c = info.param.what; *c != '\0'; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST_F(SparseMatrixTest, ARaisingLendingStopsTheRestAndTheExceptionSurvivesTheWriteBack) {
    jclass pointerClass = env->FindClass("vexor/Pointer");
    // A table whose only element is null makes the first lending raise.
    jobject broken = vexortest::newPointer(env);
    vexortest::setObjectField(env, broken, "pointers", "[Lvexor/Pointer;",
                              env->NewObjectArray(1, pointerClass, nullptr));
    jobject matrix = handle(5);
    Logger::setLogLevel(LEVEL_MEMORY);
    StdoutCapture out;
    EXPECT_EQ(create(matrix, broken, rowStarts(), columns()), PRIMITIVES_BINDING_ERROR);
    // No line for the row starts or the columns appears, so neither was begun after the exception.
    EXPECT_EQ(out.text(),
              "Executing cudppSparseMatrix\n" + initLine(broken) + "Obtaining pointers in host memory\n");
    // The exception has to be pending still, although the native stored kNoPlan in the handle
    // after it was raised. It is taken here before nativeID makes further JNI calls.
    vexortest::PendingException thrown = vexortest::takeException(env);
    EXPECT_EQ(thrown.className, "java.lang.NullPointerException");
    EXPECT_EQ(thrown.message, "Element 0 of the pointer table is null");
    EXPECT_TRUE(cudppCalls().empty());
    EXPECT_EQ(nativeID(matrix), kNoPlan);
}

TEST_F(SparseMatrixTest, NativeHostAddressesAreUsedAsGiven) {
    float A[3] = {1, 2, 3};
    unsigned rows[2] = {0, 2}, cols[3] = {0, 1, 1};
    jobject matrix = handle();
    EXPECT_EQ(create(matrix, vexortest::newPointer(env, addressToLong(A)),
                     vexortest::newPointer(env, addressToLong(rows)),
                     vexortest::newPointer(env, addressToLong(cols))),
              CUDPP_SUCCESS);
    ASSERT_EQ(cudppCalls().size(), 1u);
    // Word 7 is the address of the values; the row starts and the columns follow as words 8 and 9.
    EXPECT_EQ(cudppCalls()[0].words[7], reinterpret_cast<uintptr_t>(A));
    EXPECT_EQ(Java_vexor_vexorprimitives_VexorPrimitives_cudppDestroySparseMatrixNative(env, nullptr, matrix),
              CUDPP_SUCCESS);
}

}  // namespace
