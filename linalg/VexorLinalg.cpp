// The BLAS binding: load-time set-up, start-up and shut-down, the error query, device
// memory and the log level.
#include "VexorLinalg.hpp"

#include <cublas.h>

#include <iterator>

#include "Identifiers.hpp"
#include "JniCore.hpp"
#include "Logger.hpp"
#include "PointerData.hpp"
#include "vexor_vexorlinalg_VexorLinalg.h"

// Connects Java's start-up, shut-down, allocation and error calls to CUBLAS. Loading hands the
// lookup tables, with the addresses of the field ids below, to the shared load routine before any
// native call can run. Allocating and freeing record their CUBLAS status here as well as returning
// it, and the error query hands it out once and clears it. Initialising and shutting down only
// return theirs.
thread_local int32_t vexorLinalgStatus = 0;

jfieldID cuComplex_x = nullptr;
jfieldID cuComplex_y = nullptr;
jfieldID cuDoubleComplex_x = nullptr;
jfieldID cuDoubleComplex_y = nullptr;

namespace {

// The type codes must match the Java fields: F is a float, and D in the next table is a double.
const MemberLookup complexMembers[] = {
    {"x", "F", &cuComplex_x, nullptr},
    {"y", "F", &cuComplex_y, nullptr},
};
const MemberLookup doubleComplexMembers[] = {
    {"x", "D", &cuDoubleComplex_x, nullptr},
    {"y", "D", &cuDoubleComplex_y, nullptr},
};
const ClassLookup lookups[] = {
    {"java/nio/Buffer", bufferMembers, std::size(bufferMembers)},
    {"vexor/Pointer", pointerMembers, std::size(pointerMembers)},
    {"vexor/vexorlinalg/cuComplex", complexMembers, std::size(complexMembers)},
    {"vexor/vexorlinalg/cuDoubleComplex", doubleComplexMembers, std::size(doubleComplexMembers)},
};

}  // namespace

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    return onLoadLendingHostMemory(vm, "VexorLinalg", lookups, std::size(lookups));
}

JNIEXPORT void JNICALL Java_vexor_vexorlinalg_VexorLinalg_setLogLevelNative(JNIEnv*, jclass, jint level) {
    Logger::setLogLevel(static_cast<LogLevel>(level));
}

JNIEXPORT jint JNICALL Java_vexor_vexorlinalg_VexorLinalg_cublasInitNative(JNIEnv*, jclass) {
    Logger::log(LEVEL_LIFECYCLE, "Initializing cublas\n");
    return cublasInit();
}

JNIEXPORT jint JNICALL Java_vexor_vexorlinalg_VexorLinalg_cublasShutdownNative(JNIEnv*, jclass) {
    Logger::log(LEVEL_LIFECYCLE, "Shutting down cublas\n");
    return cublasShutdown();
}

// CUBLAS's own error wins, and the recorded status is cleared either way. With 0 from CUBLAS and 3
// recorded, the answer is 3 and the next query gives 0; with 2 from CUBLAS, the 3 is dropped.
JNIEXPORT jint JNICALL Java_vexor_vexorlinalg_VexorLinalg_cublasGetErrorNative(JNIEnv*, jclass) {
    jint error = cublasGetError();
    jint result = error == 0 ? vexorLinalgStatus : error;
    vexorLinalgStatus = 0;
    return result;
}

JNIEXPORT jint JNICALL Java_vexor_vexorlinalg_VexorLinalg_cublasAllocNative(JNIEnv* env, jclass, jint n,
                                                                         jint elemSize, jobject devicePtr) {
    // A null parameter returns before the status is touched, so the error query does not report it
    // later.
    if (isNullParameter(env, devicePtr, "devicePtr", "cublasAlloc")) return LINALG_BINDING_ERROR;
    Logger::log(LEVEL_LIFECYCLE, "Allocating %d elements of size %d for '%s'\n", n, elemSize, "devicePtr");
    void* address = nullptr;
    vexorLinalgStatus = cublasAlloc(n, elemSize, &address);
    // On failure the Java pointer keeps the address it had. A success has already overwritten any
    // earlier uncollected status with 0.
    if (vexorLinalgStatus == 0) {
        setNativePointer(env, devicePtr, addressToLong(address));
    }
    return vexorLinalgStatus;
}

JNIEXPORT jint JNICALL Java_vexor_vexorlinalg_VexorLinalg_cublasFreeNative(JNIEnv* env, jclass, jobject devicePtr) {
    if (isNullParameter(env, devicePtr, "devicePtr", "cublasFree")) return LINALG_BINDING_ERROR;
    Logger::log(LEVEL_LIFECYCLE, "Freeing device memory '%s'\n", "devicePtr");
    // Only the device memory is released; the Java object still holds the old address afterwards.
    vexorLinalgStatus = cublasFree(getNativePointer(env, devicePtr));
    return vexorLinalgStatus;
}
