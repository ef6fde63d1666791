// The one path every stand-in function walks: started?, argument checks, quick return, device
// ranges, then the work. Checks run in the order the caller makes them and the first failure
// wins; once the call is decided, later checks do nothing. Every allocation a range check
// finds stays pinned until the call is over, so that a concurrent cublasFree waits for the work.
#ifndef VEXOR_CUBLASEMU_CALL_H
#define VEXOR_CUBLASEMU_CALL_H

#include <cblas.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <type_traits>

#include "cublas.h"
#include "gate.h"
#include "vexor_devheap.h"

namespace vexor::cublasemu {

// Started is one process-wide flag, read inline: every call asks first, and small calls
// (n 0 included) are measured against an empty JNI call.
inline std::atomic<bool> running __attribute__((visibility("hidden"))){false};
inline bool started() { return running.load(std::memory_order_acquire); }
void recordError(cublasStatus status);

template <class T>
constexpr bool isComplex = std::is_same_v<T, cuComplex> || std::is_same_v<T, cuDoubleComplex>;

// Reference BLAS takes the option letters in either case.
constexpr char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A leading dimension reference BLAS accepts for a matrix with `rows` stored rows.
constexpr bool leadingOk(long long ld, long long rows) { return ld >= (rows > 1 ? rows : 1); }

struct Shape {
    long long rows, cols;
};
// The shape of op(M) from the stored shape of M, or the other way round.
constexpr Shape shapeOf(CBLAS_TRANSPOSE op, long long rows, long long cols) {
    return op == CblasNoTrans ? Shape{rows, cols} : Shape{cols, rows};
}

class Call {
public:
    // `rangeError` is what a device range outside the heap gives: routines report
    // EXECUTION_FAILED, transfers MAPPING_ERROR.
    explicit Call(cublasStatus rangeError = CUBLAS_STATUS_EXECUTION_FAILED)
        : status_(started() ? CUBLAS_STATUS_SUCCESS : CUBLAS_STATUS_NOT_INITIALIZED),
          rangeError_(rangeError) {}

    void require(bool ok) { fail(!ok, CUBLAS_STATUS_INVALID_VALUE); }
    void fail(bool failed, cublasStatus status) {
        if (open() && failed) status_ = status;
    }

    // Option letters; an invalid one records INVALID_VALUE and yields a harmless default.
    template <class T>
    CBLAS_TRANSPOSE trans(char c) {
        switch (upper(c)) {
            case 'N':
                return CblasNoTrans;
            case 'T':
                return CblasTrans;
            case 'C':
                return isComplex<T> ? CblasConjTrans : CblasTrans;
            default:
                require(false);
                return CblasNoTrans;
        }
    }
    CBLAS_UPLO uplo(char c) { return pick(c, 'U', CblasUpper, 'L', CblasLower); }
    CBLAS_DIAG diag(char c) { return pick(c, 'N', CblasNonUnit, 'U', CblasUnit); }
    CBLAS_SIDE side(char c) { return pick(c, 'L', CblasLeft, 'R', CblasRight); }

    // Empty work: the call succeeds without looking at its operands.
    void quickReturnIf(bool nothingToDo) {
        if (open() && nothingToDo) done_ = true;
    }

    // Device ranges. An empty footprint touches nothing and is not looked up. Elements must
    // sit on their own alignment (a Java Pointer may carry any byte offset, and OpenBLAS
    // kernels fault on a misaligned vector), as on the device, where such an access fails.
    void device(const void* ptr, size_t bytes, size_t alignment = 1) {
        if (!open() || bytes == 0) return;
        bool aligned = reinterpret_cast<uintptr_t>(ptr) % alignment == 0;
        if (!aligned || !pins_.device(ptr, bytes)) status_ = rangeError_;
    }
    // Host memory is used as given, save where it starts inside an allocation.
    void host(const void* ptr, size_t bytes) {
        if (open() && !pins_.host(ptr, bytes)) status_ = rangeError_;
    }
    // Operands of OpenBLAS, whose stride is also made 1 for a vector of one element: a single
    // element has no stride to speak of, and OpenBLAS's int arithmetic on strides (negating
    // INT_MIN) would run its kernels off through memory.
    template <class T>
    void vector(const T* x, long long n, int& inc) {
        if (n == 1) inc = 1;
        operand(x, n, inc, devheap::vectorBytes(n, inc, sizeof(T)));
    }
    template <class T>
    void matrix(const T* a, Shape shape, long long ld) {
        operand(a, shape.cols, ld, devheap::matrixBytes(shape.rows, shape.cols, ld, sizeof(T)));
    }
    template <class T>
    void packed(const T* ap, long long n) {
        long long elements = n * (n + 1) / 2;
        operand(ap, elements, 1, devheap::vectorBytes(elements, 1, sizeof(T)));
    }

    // Runs the work when every check passed and gives the outcome.
    template <class Work>
    cublasStatus finish(Work&& work) {
        if (open()) work();
        return status_;
    }
    // The same for routines, which return nothing and keep a failure for cublasGetError; their
    // work runs inside the gate that bounds the calls in OpenBLAS at once.
    template <class Work>
    void run(Work&& work) {
        if (open()) {
            GatePass pass;
            work();
        }
        if (status_ != CUBLAS_STATUS_SUCCESS) recordError(status_);
    }

private:
    bool open() const { return status_ == CUBLAS_STATUS_SUCCESS && !done_; }

    // OpenBLAS forms element offsets in 32-bit ints, counted in real components for complex
    // elements: the start of a negative-stride vector, (n - 1) |inc|, in every level 1 and 2
    // routine; rotm's loop bound n inc and its counter, which steps one stride past it. Past
    // INT_MAX they wrap, and its kernels write outside the operand or skip it. Rather than
    // follow each kernel (the one run depends on the processor), every operand is held to
    // offsets an int holds: `count` steps of `step` elements (elements of a vector, columns of
    // a matrix) and one step more. Such an operand fails like a range OpenBLAS cannot serve.
    template <class T>
    void operand(const T* ptr, long long count, long long step, size_t bytes) {
        if (bytes == 0) return;
        long long components = isComplex<T> ? 2 : 1;
        long long stride = (step < 0 ? -step : step) * components;
        fail(stride != 0 && count + 1 > INT_MAX / stride, rangeError_);
        device(ptr, bytes, alignof(T));
    }

    template <class E>
    E pick(char c, char first, E firstValue, char second, E secondValue) {
        char u = upper(c);
        require(u == first || u == second);
        return u == second ? secondValue : firstValue;
    }

    cublasStatus status_;
    cublasStatus rangeError_;
    bool done_ = false;
    devheap::Pins pins_;
};

}  // namespace vexor::cublasemu

#endif
