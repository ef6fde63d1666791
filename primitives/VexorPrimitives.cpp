// The CUDPP binding: load-time set-up, the configuration record, the log level, and the
// twelve CUDPP entry points, one row each.
#include "VexorPrimitives.hpp"

#include <cudpp.h>

#include <cstdint>
#include <cstring>
#include <iterator>

#include "Convention.hpp"
#include "Identifiers.hpp"
#include "JniCore.hpp"
#include "Logger.hpp"
#include "PointerData.hpp"
#include "vexor_vexorprimitives_VexorPrimitives.h"

// Exposes CUDPP to Java through a table of typed rows, so that an entry point does no more than
// pair a CUDPP function with its row and pass its Java arguments on. The row's kinds decide which
// arguments are checked for null, how each is converted and which count as sizes for the trace
// line. The field ids here are shared by all calls: loading passes their addresses to the lookup,
// and later calls read the configuration and the plan handle through them. Only the sparse matrix
// row uses host memory, and it brings its own function for the array lengths.
jfieldID CUDPPConfiguration_algorithm = nullptr;
jfieldID CUDPPConfiguration_op = nullptr;
jfieldID CUDPPConfiguration_datatype = nullptr;
jfieldID CUDPPConfiguration_options = nullptr;
jfieldID CUDPPHandle_nativeID = nullptr;

namespace {

const MemberLookup configurationMembers[] = {
    {"algorithm", "I", &CUDPPConfiguration_algorithm, nullptr},
    {"op", "I", &CUDPPConfiguration_op, nullptr},
    {"datatype", "I", &CUDPPConfiguration_datatype, nullptr},
    {"options", "I", &CUDPPConfiguration_options, nullptr},
};
// J is the JNI code for a long, which lets the handle be stored zero-extended.
const MemberLookup handleMembers[] = {
    {"nativeID", "J", &CUDPPHandle_nativeID, nullptr},
};
const ClassLookup lookups[] = {
    {"vexor/vexorprimitives/CUDPPConfiguration", configurationMembers, std::size(configurationMembers)},
    {"vexor/vexorprimitives/CUDPPHandle", handleMembers, std::size(handleMembers)},
    {"vexor/Pointer", pointerMembers, std::size(pointerMembers)},
    {"java/nio/Buffer", bufferMembers, std::size(bufferMembers)},
};

// A record member receives the Java int's bits, whatever value its enumeration declares.
template <typename Member>
Member fromBits(jint value) {
    // The copy below takes as many bytes as the member has, so a wider member would read past the
    // Java int.
    static_assert(sizeof(Member) == sizeof(jint), "CUDPP's configuration holds 32-bit members");
    Member member;
    // Copying the bits avoids converting a number outside the enumeration's range. An options
    // value of -1 arrives as 0xFFFFFFFF.
    std::memcpy(&member, &value, sizeof member);
    return member;
}

}  // namespace

// Makes JNI calls, so it has to run before any host array is lent. The rows keep to this, since
// inputs are resolved first and lending follows.
CUDPPConfiguration getCUDPPConfiguration(JNIEnv* env, jobject config) {
    CUDPPConfiguration record;
    record.algorithm = fromBits<CUDPPAlgorithm>(env->GetIntField(config, CUDPPConfiguration_algorithm));
    record.op = fromBits<CUDPPOperator>(env->GetIntField(config, CUDPPConfiguration_op));
    record.datatype = fromBits<CUDPPDatatype>(env->GetIntField(config, CUDPPConfiguration_datatype));
    record.options = fromBits<unsigned int>(env->GetIntField(config, CUDPPConfiguration_options));
    return record;
}

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    return onLoadLendingHostMemory(vm, "VexorPrimitives", lookups, std::size(lookups));
}

JNIEXPORT void JNICALL Java_vexor_vexorprimitives_VexorPrimitives_setLogLevel(JNIEnv*, jclass, jint level) {
    Logger::setLogLevel(static_cast<LogLevel>(level));
}

namespace {

using namespace vexor::primitives;

// Bytes cudppSparseMatrix reads: nnz values of the datatype, a row start per row and a
// column per value. An unknown datatype is left to CUDPP, which refuses it unread.
void sparseMatrixHostBytes(const CUDPPConfiguration& config, const size_t* sizes, uint64_t* bytes) {
    // Multiplies with saturation, so a huge count cannot wrap round to a small length that would
    // pass a check. For example, 2^62 values of 4 bytes make 2^64, which does not fit and becomes
    // UINT64_MAX.
    auto product = [](uint64_t count, uint64_t size) {
        uint64_t result;
        return __builtin_mul_overflow(count, size, &result) ? UINT64_MAX : result;
    };
    // Stays 0 for a datatype not listed below, which makes the value array's required length 0.
    // The two index arrays keep their full lengths.
    uint64_t valueSize = 0;
    switch (config.datatype) {
        case CUDPP_CHAR:
        case CUDPP_UCHAR:
            valueSize = 1;
            break;
        case CUDPP_INT:
        case CUDPP_UINT:
        case CUDPP_FLOAT:
            valueSize = 4;
            break;
        default:
            break;
    }
    // Sizes are stored in parameter order, so the non-zero count comes first and the row count
    // second. The results follow the order of the host parameters: A, h_rowIndices, h_indices.
    // With CUDPP_FLOAT, 5 values and 3 rows, they are 20, 12 and 20 bytes; no extra end entry is
    // counted for the rows.
    const size_t nnz = sizes[0], rows = sizes[1];
    bytes[0] = product(nnz, valueSize);
    bytes[1] = product(rows, sizeof(unsigned int));
    bytes[2] = product(nnz, sizeof(unsigned int));
}

// In each row the kinds must follow the CUDPP function's own parameter order, as the resolved
// inputs are passed on by position. The compiler would not notice two swapped sizes or device
// pointers, because a device address converts to any object pointer type. The names serve the
// messages only.
const Row<NewPlan, Config, Size, Size, Size> planRow{
    "cudppPlan", "Creating cudppPlan\n", {"planHandle", "config", "numElements", "numRows", "rowPitch"}};
const Row<Plan> destroyPlanRow{"cudppDestroyPlan", "Destroying cudppPlan\n", {"planHandle"}};
// Config has to stand before the first Host: the array lengths are computed when that one is
// resolved, and the configuration would still be zeroed. The three Host kinds also fill the limit
// set by kMaxHostArrays.
const Row<NewPlan, Config, Size, Size, Host, Host, Host> sparseMatrixRow{
    "cudppSparseMatrix",
    "Executing cudppSparseMatrix\n",
    {"sparseMatrixHandle", "config", "numNonZeroElements", "numRows", "A", "h_rowIndices", "h_indices"},
    sparseMatrixHostBytes};
const Row<Plan> destroySparseMatrixRow{
    "cudppDestroySparseMatrix", "Executing cudppDestroySparseMatrix\n", {"sparseMatrixHandle"}};
const Row<Plan, Device, Device> sparseMatrixVectorMultiplyRow{"cudppSparseMatrixVectorMultiply",
                                                              "Executing cudppSparseMatrixVectorMultiply\n",
                                                              {"sparseMatrixHandle", "d_y", "d_x"}};
const Row<Plan, Device, Device, Size> scanRow{
    "cudppScan", "Executing cudppScan on %ld elements\n", {"planHandle", "d_out", "d_in", "numElements"}};
// The two %ld items take numElements and then numRows, the order of the Size kinds.
const Row<Plan, Device, Device, Size, Size> multiScanRow{
    "cudppMultiScan",
    "Executing cudppMultiScan on %ld elements with %ld rows\n",
    {"planHandle", "d_out", "d_in", "numElements", "numRows"}};
const Row<Plan, Device, Device, Device, Size> segmentedScanRow{
    "cudppSegmentedScan",
    "Executing cudppSegmentedScan on %ld elements \n",
    {"planHandle", "d_out", "d_in", "d_iflags", "numElements"}};
// The count of valid elements is a device address too, and it sits between the output and the
// input.
const Row<Plan, Device, Device, Device, Device, Size> compactRow{
    "cudppCompact",
    "Executing cudppCompact on %ld elements \n",
    {"planHandle", "d_out", "d_numValidElements", "d_in", "d_isValid", "numElements"}};
// keyBits is an Int and so is not noted as a size; the single %ld therefore prints numElements.
// Making it a Size would print the key bits instead. d_values may be null.
const Row<Plan, Device, UncheckedDevice, Int, Size> sortRow{
    "cudppSort",
    "Executing cudppSort on %ld elements\n",
    {"planHandle", "d_keys", "d_values", "keyBits", "numElements"}};
const Row<Plan, Device, Size> randRow{
    "cudppRand", "Executing cudppRand on %ld elements \n", {"planHandle", "d_out", "numElements"}};
// The handle goes to CUDPP unchecked: the seed of a plan that does not exist is dropped.
const Row<Plan, Int> randSeedRow{"cudppRandSeed", "Executing cudppRandSeed\n", {"planHandle", "seed"}};

}  // namespace

// Whatever stands in the call's handle variable is written to planHandle even when CUDPP reports a
// failure. It starts as CUDPP_INVALID_HANDLE, so a failure that sets nothing replaces the old id
// with that. A null argument returns earlier and leaves the object unchanged.
JNIEXPORT jint JNICALL Java_vexor_vexorprimitives_VexorPrimitives_cudppPlanNative(
    JNIEnv* env, jclass, jobject planHandle, jobject config, jlong numElements, jlong numRows,
    jlong rowPitch) {
    return callCudpp<cudppPlan>(env, planRow, planHandle, config, numElements, numRows, rowPitch);
}

// Nothing is written back: the Java object still holds the id of the destroyed plan.
JNIEXPORT jint JNICALL Java_vexor_vexorprimitives_VexorPrimitives_cudppDestroyPlanNative(JNIEnv* env, jclass,
                                                                                         jobject planHandle) {
    return callCudpp<cudppDestroyPlan>(env, destroyPlanRow, planHandle);
}

// If the arrays cannot be lent, CUDPP is not called and the binding error is returned, yet the
// handle object still receives CUDPP_INVALID_HANDLE. Otherwise the arrays stay lent for the whole
// CUDPP call and are released before the handle is written, because that write is a JNI call.
JNIEXPORT jint JNICALL Java_vexor_vexorprimitives_VexorPrimitives_cudppSparseMatrixNative(
    JNIEnv* env, jclass, jobject sparseMatrixHandle, jobject config, jlong numNonZeroElements, jlong numRows,
    jobject A, jobject h_rowIndices, jobject h_indices) {
    return callCudpp<cudppSparseMatrix>(env, sparseMatrixRow, sparseMatrixHandle, config, numNonZeroElements,
                                        numRows, A, h_rowIndices, h_indices);
}

// As with plans, the Java object keeps its old id after the call.
JNIEXPORT jint JNICALL Java_vexor_vexorprimitives_VexorPrimitives_cudppDestroySparseMatrixNative(
    JNIEnv* env, jclass, jobject sparseMatrixHandle) {
    return callCudpp<cudppDestroySparseMatrix>(env, destroySparseMatrixRow, sparseMatrixHandle);
}

JNIEXPORT jint JNICALL Java_vexor_vexorprimitives_VexorPrimitives_cudppSparseMatrixVectorMultiplyNative(
    JNIEnv* env, jclass, jobject sparseMatrixHandle, jobject d_y, jobject d_x) {
    return callCudpp<cudppSparseMatrixVectorMultiply>(env, sparseMatrixVectorMultiplyRow, sparseMatrixHandle,
                                                      d_y, d_x);
}

JNIEXPORT jint JNICALL Java_vexor_vexorprimitives_VexorPrimitives_cudppScanNative(JNIEnv* env, jclass,
                                                                                  jobject planHandle,
                                                                                  jobject d_out, jobject d_in,
                                                                                  jlong numElements) {
    return callCudpp<cudppScan>(env, scanRow, planHandle, d_out, d_in, numElements);
}

JNIEXPORT jint JNICALL Java_vexor_vexorprimitives_VexorPrimitives_cudppMultiScanNative(
    JNIEnv* env, jclass, jobject planHandle, jobject d_out, jobject d_in, jlong numElements, jlong numRows) {
    return callCudpp<cudppMultiScan>(env, multiScanRow, planHandle, d_out, d_in, numElements, numRows);
}

// d_iflags is checked for null like the other device pointers, so a missing flag array raises
// before CUDPP is reached.
JNIEXPORT jint JNICALL Java_vexor_vexorprimitives_VexorPrimitives_cudppSegmentedScanNative(
    JNIEnv* env, jclass, jobject planHandle, jobject d_out, jobject d_in, jobject d_iflags,
    jlong numElements) {
    return callCudpp<cudppSegmentedScan>(env, segmentedScanRow, planHandle, d_out, d_in, d_iflags,
                                         numElements);
}

JNIEXPORT jint JNICALL Java_vexor_vexorprimitives_VexorPrimitives_cudppCompactNative(
    JNIEnv* env, jclass, jobject planHandle, jobject d_out, jobject d_numValidElements, jobject d_in,
    jobject d_isValid, jlong numElements) {
    return callCudpp<cudppCompact>(env, compactRow, planHandle, d_out, d_numValidElements, d_in, d_isValid,
                                   numElements);
}

// A null d_values passes the null check and reaches CUDPP as a null address, while a null d_keys
// raises.
JNIEXPORT jint JNICALL Java_vexor_vexorprimitives_VexorPrimitives_cudppSortNative(
    JNIEnv* env, jclass, jobject planHandle, jobject d_keys, jobject d_values, jint keyBits,
    jlong numElements) {
    return callCudpp<cudppSort>(env, sortRow, planHandle, d_keys, d_values, keyBits, numElements);
}

JNIEXPORT jint JNICALL Java_vexor_vexorprimitives_VexorPrimitives_cudppRandNative(JNIEnv* env, jclass,
                                                                                  jobject planHandle,
                                                                                  jobject d_out,
                                                                                  jlong numElements) {
    return callCudpp<cudppRand>(env, randRow, planHandle, d_out, numElements);
}

// The Java int converts to CUDPP's unsigned seed, so -1 becomes 4294967295.
JNIEXPORT jint JNICALL Java_vexor_vexorprimitives_VexorPrimitives_cudppRandSeedNative(JNIEnv* env, jclass,
                                                                                      jobject planHandle,
                                                                                      jint seed) {
    return callCudpp<cudppRandSeed>(env, randSeedRow, planHandle, seed);
}
