// Vector and matrix transfers between host and device memory. Both live in this process, so a
// transfer is a copy: one memcpy when both sides are contiguous, else element by element (a
// vector) or column by column (a matrix). The device side is checked against the heap; the
// host side only where it starts inside an allocation.
#include <cstdlib>
#include <cstring>

#include "call.h"

namespace vexor::cublasemu {
namespace {

// Strided element copy; the common element sizes get a fixed-size copy the compiler inlines.
template <size_t Size>
void copyElements(const char* src, size_t srcStep, char* dst, size_t dstStep, long long n, size_t size) {
    size_t bytes = Size != 0 ? Size : size;
    for (long long i = 0; i < n; ++i, src += srcStep, dst += dstStep) std::memcpy(dst, src, bytes);
}

void copyVector(int n, int elemSize, const void* x, int incx, void* y, int incy) {
    auto size = static_cast<size_t>(elemSize);
    auto src = static_cast<const char*>(x);
    auto dst = static_cast<char*>(y);
    if (incx == 1 && incy == 1) {
        std::memcpy(dst, src, static_cast<size_t>(n) * size);
        return;
    }
    // Strides are positive here, and a step fits in size_t when its vector fits in memory.
    size_t srcStep = static_cast<size_t>(incx) * size;
    size_t dstStep = static_cast<size_t>(incy) * size;
    switch (elemSize) {
        case 4:
            copyElements<4>(src, srcStep, dst, dstStep, n, size);
            break;
        case 8:
            copyElements<8>(src, srcStep, dst, dstStep, n, size);
            break;
        case 16:
            copyElements<16>(src, srcStep, dst, dstStep, n, size);
            break;
        default:
            copyElements<0>(src, srcStep, dst, dstStep, n, size);
            break;
    }
}

void copyMatrix(int rows, int cols, int elemSize, const void* a, int lda, void* b, int ldb) {
    auto size = static_cast<size_t>(elemSize);
    auto src = static_cast<const char*>(a);
    auto dst = static_cast<char*>(b);
    size_t column = static_cast<size_t>(rows) * size;
    if (lda == rows && ldb == rows) {
        std::memcpy(dst, src, column * static_cast<size_t>(cols));
        return;
    }
    for (int j = 0; j < cols; ++j) {
        std::memcpy(dst + static_cast<size_t>(j) * static_cast<size_t>(ldb) * size,
                    src + static_cast<size_t>(j) * static_cast<size_t>(lda) * size, column);
    }
}

enum class Direction { toDevice, fromDevice };

// Device memory passed as the host side works here, and may share bytes with the other side:
// then the source is copied out first, so that the destination receives it as it was and not
// as the copy left it. False when that copy cannot be had.
template <class Copy>
bool copyApart(const void* src, size_t srcBytes, const void* dst, size_t dstBytes, Copy copy) {
    if (!overlaps(src, srcBytes, dst, dstBytes)) {
        copy(src);
        return true;
    }
    void* snapshot = std::malloc(srcBytes);
    if (snapshot == nullptr) return false;
    std::memcpy(snapshot, src, srcBytes);
    copy(snapshot);
    std::free(snapshot);
    return true;
}

// What both transfers do once their own arguments are checked: the host side (null is a
// mapping error, like a range that starts inside an allocation and does not fit), the device
// side, then the copy from `src`'s `srcBytes` into `dst`'s `dstBytes`.
template <class Copy>
cublasStatus transfer(Call& call, Direction dir, const void* src, size_t srcBytes, void* dst, size_t dstBytes,
                      Copy copy) {
    bool toDevice = dir == Direction::toDevice;
    const void* host = toDevice ? src : dst;
    call.fail(host == nullptr, CUBLAS_STATUS_MAPPING_ERROR);
    call.host(host, toDevice ? srcBytes : dstBytes);
    call.device(toDevice ? dst : src, toDevice ? dstBytes : srcBytes);
    bool copied = true;
    cublasStatus status = call.finish([&] { copied = copyApart(src, srcBytes, dst, dstBytes, copy); });
    return copied ? status : CUBLAS_STATUS_MAPPING_ERROR;
}

cublasStatus transferVector(Direction dir, int n, int elemSize, const void* x, int incx, void* y, int incy) {
    Call call(CUBLAS_STATUS_MAPPING_ERROR);
    call.require(n >= 0 && elemSize > 0 && incx > 0 && incy > 0);
    call.quickReturnIf(n == 0);
    return transfer(call, dir, x, devheap::vectorBytes(n, incx, elemSize), y, devheap::vectorBytes(n, incy, elemSize),
                    [&](const void* from) { copyVector(n, elemSize, from, incx, y, incy); });
}

cublasStatus transferMatrix(Direction dir, int rows, int cols, int elemSize, const void* a, int lda, void* b,
                            int ldb) {
    Call call(CUBLAS_STATUS_MAPPING_ERROR);
    call.require(rows >= 0 && cols >= 0 && elemSize > 0);
    call.require(leadingOk(lda, rows) && leadingOk(ldb, rows));
    call.quickReturnIf(rows == 0 || cols == 0);
    return transfer(call, dir, a, devheap::matrixBytes(rows, cols, lda, elemSize), b,
                    devheap::matrixBytes(rows, cols, ldb, elemSize),
                    [&](const void* from) { copyMatrix(rows, cols, elemSize, from, lda, b, ldb); });
}

}  // namespace
}  // namespace vexor::cublasemu

using namespace vexor::cublasemu;

extern "C" {

cublasStatus cublasSetVector(int n, int elemSize, const void* x, int incx, void* devicePtr, int incy) {
    return transferVector(Direction::toDevice, n, elemSize, x, incx, devicePtr, incy);
}

cublasStatus cublasGetVector(int n, int elemSize, const void* x, int incx, void* y, int incy) {
    return transferVector(Direction::fromDevice, n, elemSize, x, incx, y, incy);
}

cublasStatus cublasSetMatrix(int rows, int cols, int elemSize, const void* A, int lda, void* B, int ldb) {
    return transferMatrix(Direction::toDevice, rows, cols, elemSize, A, lda, B, ldb);
}

cublasStatus cublasGetMatrix(int rows, int cols, int elemSize, const void* A, int lda, void* B, int ldb) {
    return transferMatrix(Direction::fromDevice, rows, cols, elemSize, A, lda, B, ldb);
}

}  // extern "C"
