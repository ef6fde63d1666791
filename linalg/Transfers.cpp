// Vector and matrix transfers between host memory (lent from Java) and device memory.
#include <cublas.h>

#include <cstdint>

#include "JniCore.hpp"
#include "HostMemory.hpp"
#include "Logger.hpp"
#include "VexorLinalg.hpp"
#include "vexor_footprint.hpp"
#include "vexor_vexorlinalg_VexorLinalg.h"

namespace {

struct TransferRow {
    const char* function;    // the CUBLAS function, for messages
    const char* firstName;   // the source parameter
    const char* secondName;  // the destination parameter
    bool toHost;             // Get: device to host; Set: host to device
};

// The one course of every transfer: null checks in parameter order, the device address,
// the host memory (resolved, checked, lent), the trace line and the call, and the host
// memory given back with the direction's mode.
template <typename TraceAndCall>
jint transfer(JNIEnv* env, const TransferRow& row, jobject first, jobject second, uint64_t hostBytes,
              TraceAndCall traceAndCall) {
    if (isNullParameter(env, first, row.firstName, row.function) ||
        isNullParameter(env, second, row.secondName, row.function)) {
        return LINALG_BINDING_ERROR;
    }
    // The device address is read before the host memory is lent: once an array is held,
    // no JNI call may run.
    void* deviceAddress = getNativePointer(env, row.toHost ? first : second);
    HostMemory host(env, row.function, row.toHost ? 0 : JNI_ABORT);
    host.resolve(row.toHost ? second : first, row.toHost ? row.secondName : row.firstName, hostBytes,
                 row.toHost ? HostAccess::WRITE : HostAccess::READ);
    if (!host.lend()) return LINALG_BINDING_ERROR;
    return traceAndCall(deviceAddress, host.address(0));
}

const TransferRow getMatrixRow{"cublasGetMatrix", "A", "B", true};
const TransferRow setMatrixRow{"cublasSetMatrix", "A", "B", false};
const TransferRow getVectorRow{"cublasGetVector", "x", "y", true};
const TransferRow setVectorRow{"cublasSetVector", "x", "y", false};

uint64_t matrixBytes(jint rows, jint cols, jint ld, jint elemSize) {
    return vexor::matrixBytes(rows, cols, ld, elemSize);
}

}  // namespace

JNIEXPORT jint JNICALL Java_vexor_vexorlinalg_VexorLinalg_cublasGetMatrixNative(
    JNIEnv* env, jclass, jint rows, jint cols, jint elemSize, jobject A, jint lda, jobject B, jint ldb) {
    return transfer(env, getMatrixRow, A, B, matrixBytes(rows, cols, ldb, elemSize), [&](void* device, void* host) {
        Logger::log(LEVEL_LIFECYCLE, "Getting %dx%d elements of size %d from '%s' with lda %d to java with ldb %d\n",
                    rows, cols, elemSize, "A", lda, ldb);
        return static_cast<jint>(cublasGetMatrix(rows, cols, elemSize, device, lda, host, ldb));
    });
}

JNIEXPORT jint JNICALL Java_vexor_vexorlinalg_VexorLinalg_cublasSetMatrixNative(
    JNIEnv* env, jclass, jint rows, jint cols, jint elemSize, jobject A, jint lda, jobject B, jint ldb) {
    return transfer(env, setMatrixRow, A, B, matrixBytes(rows, cols, lda, elemSize), [&](void* device, void* host) {
        Logger::log(LEVEL_LIFECYCLE, "Setting %dx%d elements of size %d from java with lda %d to '%s' with ldb %d\n",
                    rows, cols, elemSize, lda, "B", ldb);
        return static_cast<jint>(cublasSetMatrix(rows, cols, elemSize, host, lda, device, ldb));
    });
}

JNIEXPORT jint JNICALL Java_vexor_vexorlinalg_VexorLinalg_cublasGetVectorNative(
    JNIEnv* env, jclass, jint n, jint elemSize, jobject x, jint incx, jobject y, jint incy) {
    return transfer(env, getVectorRow, x, y, vexor::vectorBytes(n, incy, elemSize),
                    [&](void* device, void* host) {
                        Logger::log(LEVEL_LIFECYCLE, "Getting %d elements of size %d from '%s' with inc %d to java with inc %d\n",
                                    n, elemSize, "x", incx, incy);
                        return static_cast<jint>(cublasGetVector(n, elemSize, device, incx, host, incy));
                    });
}

JNIEXPORT jint JNICALL Java_vexor_vexorlinalg_VexorLinalg_cublasSetVectorNative(
    JNIEnv* env, jclass, jint n, jint elemSize, jobject x, jint incx, jobject y, jint incy) {
    return transfer(env, setVectorRow, x, y, vexor::vectorBytes(n, incx, elemSize),
                    [&](void* device, void* host) {
                        Logger::log(LEVEL_LIFECYCLE, "Setting %d elements of size %d from java with inc %d to '%s' with inc %d\n",
                                    n, elemSize, incx, "y", incy);
                        return static_cast<jint>(cublasSetVector(n, elemSize, host, incx, device, incy));
                    });
}
