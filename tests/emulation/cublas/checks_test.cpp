// What the routines refuse before touching memory: the arguments reference BLAS rejects
// (INVALID_VALUE), and device ranges that leave their allocation (EXECUTION_FAILED). Empty work
// succeeds without looking at the operands.
#include <climits>
#include <functional>
#include <limits>

#include "support.h"

namespace cublastest {
namespace {

using Routine = std::function<void()>;
// Calls the routines with operands they must refuse, or need not look at, and reads the recorded
// status after each call. The routines return no status, so cublasGetError is the sole channel;
// reading it also resets it, which lets the cases run in a row without hiding one another. Tables
// of lambdas cover invalid arguments, empty work and the exact footprint of device operands. The
// tests after them cover memory that is not a live allocation, misalignment, extreme strides and
// infinite scale factors.
struct Named {
    const char* name;
    Routine call;
};

// Runs the cases in order and compares the status after each, naming the case on a mismatch. A
// failed case does not stop the ones after it.
void expectRecorded(const std::vector<Named>& cases, cublasStatus expected) {
    // An error left over from earlier calls would be blamed on the first case, so the list is not
    // started unless the status is clean.
    ASSERT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
    for (const Named& c : cases) {
        c.call();
        EXPECT_EQ(cublasGetError(), expected) << c.name;
    }
}

// Null operands throughout: the arguments are refused before any range is looked at.
TEST(Checks, InvalidArgumentsAreRefused) {
    float* s = nullptr;
    double* d = nullptr;
    cuDoubleComplex* z = nullptr;
    const cuDoubleComplex one{1, 0}, zero{0, 0};
    // The rotation constructors take host scalars, so real variables stand in the places that are
    // not under test and the null is the one thing wrong.
    float a = 1, b = 1, c = 0, sn = 0;
    cuComplex ca{1, 0};
    // Each case breaks one rule and keeps the other arguments valid; ldc is raised to 3 when m is
    // 3, for example, so that lda alone is at fault. Argument checks come before the shortcut for
    // empty work: with m = 0 an lda of 0 is still refused, as a leading dimension must be at least
    // 1. For the band matrix, INT_MAX + INT_MAX + 1 does not fit in an int, so the comparison with
    // lda needs a wider type.
    expectRecorded(
        {
            {"gemm transa", [&] { cublasSgemm('X', 'N', 2, 2, 2, 1, s, 2, s, 2, 0, s, 2); }},
            {"gemm transb", [&] { cublasDgemm('N', 'x', 2, 2, 2, 1, d, 2, d, 2, 0, d, 2); }},
            {"gemm m < 0", [&] { cublasSgemm('N', 'N', -1, 2, 2, 1, s, 2, s, 2, 0, s, 2); }},
            {"gemm n < 0", [&] { cublasSgemm('N', 'N', 2, -1, 2, 1, s, 2, s, 2, 0, s, 2); }},
            {"gemm k < 0", [&] { cublasSgemm('N', 'N', 2, 2, -1, 1, s, 2, s, 2, 0, s, 2); }},
            {"gemm lda < m", [&] { cublasSgemm('N', 'N', 3, 2, 2, 1, s, 2, s, 2, 0, s, 3); }},
            {"gemm lda < k, A transposed", [&] { cublasSgemm('T', 'N', 2, 2, 3, 1, s, 2, s, 3, 0, s, 2); }},
            {"gemm ldb < k", [&] { cublasSgemm('N', 'N', 2, 2, 3, 1, s, 2, s, 2, 0, s, 2); }},
            {"gemm ldb < n, B transposed", [&] { cublasSgemm('n', 'c', 2, 3, 2, 1, s, 2, s, 2, 0, s, 2); }},
            {"gemm ldc < m", [&] { cublasZgemm('N', 'N', 3, 2, 2, one, z, 3, z, 2, zero, z, 2); }},
            {"gemm lda 0 with m 0", [&] { cublasSgemm('N', 'N', 0, 2, 2, 1, s, 0, s, 2, 0, s, 1); }},
            {"symm side", [&] { cublasSsymm('X', 'U', 2, 2, 1, s, 2, s, 2, 0, s, 2); }},
            {"symm uplo", [&] { cublasDsymm('L', 'x', 2, 2, 1, d, 2, d, 2, 0, d, 2); }},
            {"symm lda < n, right", [&] { cublasSsymm('R', 'U', 2, 3, 1, s, 2, s, 2, 0, s, 2); }},
            {"symm ldc < m", [&] { cublasSsymm('L', 'U', 3, 2, 1, s, 3, s, 3, 0, s, 2); }},
            {"syrk uplo", [&] { cublasSsyrk('X', 'N', 2, 2, 1, s, 2, 0, s, 2); }},
            {"syrk trans", [&] { cublasSsyrk('U', 'X', 2, 2, 1, s, 2, 0, s, 2); }},
            {"syrk k < 0", [&] { cublasDsyrk('U', 'N', 2, -1, 1, d, 2, 0, d, 2); }},
            {"syrk lda < k, transposed", [&] { cublasSsyrk('U', 'T', 2, 3, 1, s, 2, 0, s, 2); }},
            {"syrk ldc < n", [&] { cublasDsyrk('U', 'N', 3, 2, 1, d, 3, 0, d, 2); }},
            {"complex syrk refuses C", [&] { cublasZsyrk('U', 'C', 2, 2, one, z, 2, zero, z, 2); }},
            {"syr2k ldb < n", [&] { cublasSsyr2k('L', 'N', 3, 2, 1, s, 3, s, 2, 0, s, 3); }},
            {"trmm side", [&] { cublasStrmm('X', 'U', 'N', 'N', 2, 2, 1, s, 2, s, 2); }},
            {"trmm diag", [&] { cublasDtrmm('L', 'U', 'N', 'X', 2, 2, 1, d, 2, d, 2); }},
            {"trmm m < 0", [&] { cublasStrmm('L', 'U', 'N', 'N', -1, 2, 1, s, 2, s, 2); }},
            {"trsm transa", [&] { cublasDtrsm('L', 'U', 'X', 'N', 2, 2, 1, d, 2, d, 2); }},
            {"trsm uplo", [&] { cublasZtrsm('L', 'X', 'N', 'N', 2, 2, one, z, 2, z, 2); }},
            {"trsm lda < n, right", [&] { cublasStrsm('R', 'U', 'N', 'N', 2, 3, 1, s, 2, s, 2); }},
            {"trsm ldb < m", [&] { cublasZtrsm('L', 'U', 'N', 'N', 3, 2, one, z, 3, z, 2); }},

            {"gemv trans", [&] { cublasSgemv('X', 2, 2, 1, s, 2, s, 1, 0, s, 1); }},
            {"gemv m < 0", [&] { cublasSgemv('N', -1, 2, 1, s, 2, s, 1, 0, s, 1); }},
            {"gemv lda < m", [&] { cublasDgemv('T', 3, 2, 1, d, 2, d, 1, 0, d, 1); }},
            {"gemv incx 0", [&] { cublasSgemv('N', 2, 2, 1, s, 2, s, 0, 0, s, 1); }},
            {"gemv incy 0", [&] { cublasZgemv('C', 2, 2, one, z, 2, z, 1, zero, z, 0); }},
            {"gbmv kl < 0", [&] { cublasSgbmv('N', 2, 2, -1, 0, 1, s, 2, s, 1, 0, s, 1); }},
            {"gbmv ku < 0", [&] { cublasSgbmv('N', 2, 2, 0, -1, 1, s, 2, s, 1, 0, s, 1); }},
            {"gbmv lda < kl + ku + 1", [&] { cublasSgbmv('N', 4, 4, 1, 1, 1, s, 2, s, 1, 0, s, 1); }},
            {"gbmv bands beyond int",
             [&] { cublasSgbmv('N', 2, 2, INT_MAX, INT_MAX, 1, s, INT_MAX, s, 1, 0, s, 1); }},
            {"ger m < 0", [&] { cublasSger(-1, 2, 1, s, 1, s, 1, s, 2); }},
            {"ger incy 0", [&] { cublasDger(2, 2, 1, d, 1, d, 0, d, 2); }},
            {"ger lda < m", [&] { cublasSger(3, 2, 1, s, 1, s, 1, s, 2); }},
            {"sbmv k < 0", [&] { cublasSsbmv('U', 2, -1, 1, s, 1, s, 1, 0, s, 1); }},
            {"sbmv lda < k + 1", [&] { cublasSsbmv('U', 3, 2, 1, s, 2, s, 1, 0, s, 1); }},
            {"spmv uplo", [&] { cublasSspmv('X', 2, 1, s, s, 1, 0, s, 1); }},
            {"spmv incx 0", [&] { cublasSspmv('U', 2, 1, s, s, 0, 0, s, 1); }},
            {"spr n < 0", [&] { cublasSspr('U', -1, 1, s, 1, s); }},
            {"spr incx 0", [&] { cublasSspr('L', 2, 1, s, 0, s); }},
            {"spr2 incy 0", [&] { cublasSspr2('U', 2, 1, s, 1, s, 0, s); }},
            {"symv lda < n", [&] { cublasSsymv('U', 3, 1, s, 2, s, 1, 0, s, 1); }},
            {"symv incy 0", [&] { cublasSsymv('L', 2, 1, s, 2, s, 1, 0, s, 0); }},
            {"syr uplo", [&] { cublasSsyr('X', 2, 1, s, 1, s, 2); }},
            {"syr lda < n", [&] { cublasDsyr('U', 3, 1, d, 1, d, 2); }},
            {"syr2 incx 0", [&] { cublasSsyr2('U', 2, 1, s, 0, s, 1, s, 2); }},
            {"tbmv diag", [&] { cublasStbmv('U', 'N', 'X', 2, 1, s, 2, s, 1); }},
            {"tbmv k < 0", [&] { cublasStbmv('U', 'N', 'N', 2, -1, s, 2, s, 1); }},
            {"tbsv trans", [&] { cublasStbsv('U', 'X', 'N', 2, 1, s, 2, s, 1); }},
            {"tbsv lda < k + 1", [&] { cublasStbsv('L', 'N', 'N', 3, 2, s, 2, s, 1); }},
            {"tpmv uplo", [&] { cublasStpmv('X', 'N', 'N', 2, s, s, 1); }},
            {"tpmv n < 0", [&] { cublasStpmv('U', 'N', 'N', -1, s, s, 1); }},
            {"tpsv incx 0", [&] { cublasStpsv('U', 'N', 'N', 2, s, s, 0); }},
            {"trmv lda < n", [&] { cublasStrmv('U', 'N', 'N', 3, s, 2, s, 1); }},
            {"trsv uplo", [&] { cublasDtrsv('X', 'N', 'N', 2, d, 2, d, 1); }},
            {"trsv incx 0", [&] { cublasStrsv('U', 'T', 'U', 2, s, 2, s, 0); }},

            {"rotg null", [&] { cublasSrotg(nullptr, &b, &c, &sn); }},
            {"drotg null", [&] { cublasDrotg(nullptr, nullptr, nullptr, nullptr); }},
            {"crotg null", [&] { cublasCrotg(&ca, ca, nullptr, &ca); }},
            {"rotmg null", [&] { cublasSrotmg(&a, &b, &c, nullptr, s); }},
            {"rotm null parameters", [&] { cublasSrotm(2, s, 1, s, 1, nullptr); }},
        },
        CUBLAS_STATUS_INVALID_VALUE);
}

// Empty work succeeds without looking at its (null) operands; level 1 rejects nothing.
TEST(Checks, EmptyWorkReturnsQuietly) {
    float* s = nullptr;
    cuComplex* c = nullptr;
    // A first element of -2 is the BLAS flag for the identity transformation. The 9s fill the
    // places that must then be ignored; a routine that used them would have to touch the null
    // vectors.
    const float identity[5] = {-2, 9, 9, 9, 9};
    // The null operands are the probe: with alpha 0 and beta 1, or k 0 and beta 1, the output
    // keeps its value, so neither inputs nor output are needed. Negative counts in level 1 are
    // treated as no work, while the same in gemm is an error. A null parameter array passes for
    // rotm with n = 0 but is refused with n = 2.
    expectRecorded(
        {
            {"gemm m 0", [&] { cublasSgemm('N', 'N', 0, 2, 2, 1, s, 1, s, 2, 0, s, 1); }},
            {"gemm alpha 0, beta 1", [&] { cublasSgemm('N', 'N', 2, 2, 2, 0, s, 2, s, 2, 1, s, 2); }},
            {"gemm k 0, beta 1", [&] { cublasSgemm('N', 'N', 2, 2, 0, 1, s, 2, s, 1, 1, s, 2); }},
            {"syrk n 0", [&] { cublasSsyrk('U', 'N', 0, 2, 1, s, 1, 0, s, 1); }},
            {"trsm n 0", [&] { cublasStrsm('L', 'U', 'N', 'N', 2, 0, 1, s, 2, s, 2); }},
            {"gemv alpha 0, beta 1", [&] { cublasSgemv('T', 2, 2, 0, s, 2, s, 1, 1, s, 1); }},
            {"ger alpha 0", [&] { cublasSger(2, 2, 0, s, 1, s, 1, s, 2); }},
            {"spr alpha 0", [&] { cublasSspr('U', 2, 0, s, 1, s); }},
            {"tpsv n 0", [&] { cublasStpsv('U', 'N', 'N', 0, s, s, 1); }},
            {"axpy n < 0", [&] { cublasSaxpy(-1, 1, s, 1, s, 1); }},
            {"axpy alpha 0",
             [&] {
                 // The count is 4, so it is the complex alpha of {0, 0} that makes this no work.
                 cublasCaxpy(4, cuComplex{0, 0}, c, 1, c, 1);
             }},
            {"copy n 0", [&] { cublasCcopy(0, c, 1, c, 1); }},
            {"swap n < 0", [&] { cublasSswap(-3, s, 0, s, 0); }},
            {"scal incx 0", [&] { cublasSscal(4, 2, s, 0); }},
            {"scal incx < 0", [&] { cublasCsscal(4, 2, c, -1); }},
            {"rot n 0",
             [&] {
                 // Here the count of 0 ends the call before the null vectors matter, whatever the
                 // rotation is.
                 cublasCrot(0, c, 1, c, 1, 1, cuComplex{0, 0});
             }},
            {"rotm n 0 without parameters", [&] { cublasSrotm(0, s, 1, s, 1, nullptr); }},
            {"rotm identity", [&] { cublasSrotm(4, s, 1, s, 1, identity); }},
        },
        CUBLAS_STATUS_SUCCESS);
}

// Each case names one operand: at the end of an allocation with exactly its footprint the call
// succeeds; one element further it is refused and no memory changes.
struct RangeCase {
    const char* name;
    size_t elements;    // footprint of the tested operand
    size_t floatsEach;  // element size in floats
    // Receives the operand under test and the start of the pool, from which the remaining operands
    // are taken. Both come as float pointers, and the case converts them to its own element type.
    std::function<void(float* tested, float* other)> call;
};

// These conversions let one pool of floats serve all four element types; floatsEach has to match,
// with 2 for cuComplex and double and 4 for cuDoubleComplex.
cuComplex* asC(float* p) { return reinterpret_cast<cuComplex*>(p); }
cuDoubleComplex* asZ(float* p) { return reinterpret_cast<cuDoubleComplex*>(p); }
double* asD(float* p) { return reinterpret_cast<double*>(p); }

TEST(Checks, DeviceRangesMustLieInsideOneAllocation) {
    // Static storage lets the rotm case use the array without capturing it. The flag -1 makes all
    // four matrix entries count, so the routine has real work to do on both vectors.
    static const float rotmParams[5] = {-1, 0.5f, 0.25f, -0.25f, 0.5f};
    const cuDoubleComplex one{1, 0}, zero{0, 0};
    // A strided vector spans 1 + (n - 1) * |inc| elements: 5 at stride -3 give 13. A matrix spans
    // (columns - 1) * ld + rows: A of gemm, 3 x 4 with lda 5, gives 3 * 5 + 3 = 18, and its
    // transposed form, stored as 4 x 3, gives 2 * 5 + 4 = 14. The padding after the last column is
    // not counted. A packed triangle of order 4 has 4 * 5 / 2 = 10 elements, and a band stores ku
    // + kl + 1 rows for each column.
    const std::vector<RangeCase> cases = {
        {"axpy y, negative stride", 13, 1, [](float* t, float* o) { cublasSaxpy(5, 2, o, 1, t, -3); }},
        {"isamax strided", 7, 1, [](float* t, float*) { cublasIsamax(4, t, 2); }},
        {"cswap x", 5, 2, [](float* t, float* o) { cublasCswap(3, asC(t), 2, asC(o), 1); }},
        {"zscal x", 3, 4, [&](float* t, float*) { cublasZscal(3, one, asZ(t), 1); }},
        {"rot y", 4, 1, [](float* t, float* o) { cublasSrot(4, o, 1, t, 1, 0.6f, 0.8f); }},
        {"rotm x", 5, 1, [](float* t, float* o) { cublasSrotm(3, t, 2, o, 1, rotmParams); }},
        {"gemm A", 18, 1,
         [](float* t, float* o) { cublasSgemm('N', 'N', 3, 2, 4, 1, t, 5, o, 4, 0, o + 100, 3); }},
        {"gemm A transposed", 14, 1,
         [](float* t, float* o) { cublasSgemm('T', 'N', 3, 2, 4, 1, t, 5, o, 4, 0, o + 100, 3); }},
        {"gemm B transposed", 11, 1,
         [](float* t, float* o) { cublasSgemm('N', 'T', 3, 2, 4, 1, o, 3, t, 3, 0, o + 100, 3); }},
        {"gemm C", 7, 1, [](float* t, float* o) { cublasSgemm('N', 'N', 3, 2, 4, 1, o, 3, o, 4, 0, t, 4); }},
        {"complex gemm C", 4, 4,
         [&](float* t, float* o) {
             // C is 2 x 2 with ldc 2, so it spans 1 * 2 + 2 = 4 elements, or 16 floats. A and B
             // may be the same memory because both are just read.
             cublasZgemm('N', 'N', 2, 2, 2, one, asZ(o), 2, asZ(o), 2, zero, asZ(t), 2);
         }},
        {"symm A on the right", 11, 1,
         [](float* t, float* o) { cublasSsymm('R', 'U', 2, 3, 1, t, 4, o, 2, 0, o + 100, 2); }},
        {"syrk A transposed", 6, 1,
         [](float* t, float* o) { cublasSsyrk('U', 'T', 3, 2, 1, t, 2, 0, o, 3); }},
        {"syr2k B", 7, 1,
         [](float* t, float* o) { cublasSsyr2k('L', 'N', 3, 2, 1, o, 3, t, 4, 0, o + 100, 3); }},
        {"trsm A", 9, 1, [](float* t, float* o) { cublasStrsm('L', 'L', 'N', 'U', 3, 2, 1, t, 3, o, 3); }},
        {"trmm B", 6, 2,
         [](float* t, float* o) { cublasDtrmm('R', 'U', 'T', 'N', 2, 3, 1, asD(o), 3, asD(t), 2); }},
        {"gemv y transposed", 3, 1,
         [](float* t, float* o) { cublasSgemv('T', 3, 2, 1, o, 3, o + 50, 1, 0, t, 2); }},
        {"gemv x, negative stride", 3, 1,
         [](float* t, float* o) { cublasSgemv('N', 3, 2, 1, o, 3, t, -2, 0, o + 50, 1); }},
        {"complex gemv x conjugated", 3, 4,
         [&](float* t, float* o) {
             // With the conjugate transpose x has m = 3 elements and y has n = 2. A footprint
             // computed for the untransposed shape would be 2 and would miss the element outside.
             // The 50 counts complex elements here, which is 200 floats into the pool.
             cublasZgemv('C', 3, 2, one, asZ(o), 3, asZ(t), 1, zero, asZ(o) + 50, 1);
         }},
        {"gbmv band", 20, 1,
         [](float* t, float* o) { cublasSgbmv('N', 4, 5, 1, 2, 1, t, 4, o, 1, 0, o + 50, 1); }},
        {"ger A", 7, 1, [](float* t, float* o) { cublasSger(3, 2, 1, o, 1, o, 1, t, 4); }},
        {"sbmv band", 11, 1, [](float* t, float* o) { cublasSsbmv('L', 4, 1, 1, t, 3, o, 1, 0, o + 50, 1); }},
        {"spmv packed", 10, 1, [](float* t, float* o) { cublasSspmv('U', 4, 1, t, o, 1, 0, o + 50, 1); }},
        {"spr2 packed", 6, 1, [](float* t, float* o) { cublasSspr2('L', 3, 1, o, 1, o, 1, t); }},
        {"symv A", 11, 1, [](float* t, float* o) { cublasSsymv('U', 3, 1, t, 4, o, 1, 0, o + 50, 1); }},
        {"syr A", 9, 2, [](float* t, float* o) { cublasDsyr('L', 3, 1, asD(o), 1, asD(t), 3); }},
        {"tbsv band", 12, 1, [](float* t, float* o) { cublasStbsv('U', 'N', 'N', 4, 2, t, 3, o, 1); }},
        {"tpmv x strided", 7, 1, [](float* t, float* o) { cublasStpmv('L', 'T', 'U', 3, o, t, 3); }},
        {"trsv A", 9, 1, [](float* t, float* o) { cublasStrsv('U', 'N', 'N', 3, t, 3, o, 1); }},
        {"trsv x, negative stride", 5, 2,
         [](float* t, float* o) { cublasDtrsv('L', 'T', 'N', 3, asD(o), 3, asD(t), -2); }},
    };
    // 4096 floats leave a wide gap between the operands at the start and the tested one at the
    // end, so the two do not overlap.
    const std::vector<float> pattern = randomValues<float>(4096, 11);
    Buffer<float> pool(pattern.size());
    for (const RangeCase& c : cases) {
        pool.upload(pattern);
        // tail(n) places the operand on the last n floats, so its final element is also the last
        // of the allocation and a footprint reckoned too large would be refused here.
        c.call(pool.tail(c.elements * c.floatsEach), pool.get());
        EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS) << c.name;
        // The successful call may have written to the pool, so the pattern is restored before the
        // refused call is compared with it.
        pool.upload(pattern);
        // The start moves by one whole element, which leaves the last one just outside: A of gemm
        // needs 18 floats and finds 17.
        c.call(pool.tail((c.elements - 1) * c.floatsEach), pool.get());
        EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_EXECUTION_FAILED) << c.name;
        // The whole pool is compared, so a partial write to any operand before the refusal would
        // show.
        EXPECT_EQ(pool.download(), pattern) << c.name;
    }
}

// Uses addresses that belong to no live allocation, one from the stack and one kept after its
// buffer has gone. They are refused in any operand position, even when the other operands are
// good, and the status is the one given for a range that leaves its allocation.
TEST(Checks, ForeignAndFreedDeviceMemoryIsRefused) {
    float onStack[16] = {};
    Buffer<float> b(16);
    float* freed = nullptr;
    {
        Buffer<float> gone(16);
        // The pointer outlives gone, whose scope ends on the next line; what remains is an address
        // that used to be valid.
        freed = gone.get();
    }
    // B and C lie in a live buffer, at elements 0 and 8 of 16, so the stack array used as A is the
    // only reason to refuse.
    cublasSgemm('N', 'N', 2, 2, 2, 1, onStack, 2, b.get(), 2, 0, b.get() + 8, 2);
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_EXECUTION_FAILED);
    cublasSscal(4, 2, freed, 1);
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_EXECUTION_FAILED);
    // A routine with a result still has to return something when it refuses. BLAS counts positions
    // from 1, so 0 cannot be mistaken for an element.
    EXPECT_EQ(cublasIsamax(4, onStack, 1), 0);
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_EXECUTION_FAILED);
}

// A Java Pointer may carry any byte offset; kernels fault on misaligned elements, so such a
// vector is refused like a range outside its allocation, and nothing is touched.
TEST(Checks, MisalignedOperandsAreRefused) {
    Buffer<float> b(std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8});
    // One byte past the start of the buffer is no multiple of the 4 bytes of a float.
    auto* odd = reinterpret_cast<float*>(reinterpret_cast<char*>(b.get()) + 1);
    // The two floats from byte 1 end at byte 9 of 32, so a check of the range alone would accept
    // them; the alignment has to be tested separately.
    cublasSswap(2, odd, 1, b.get() + 4, 1);
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_EXECUTION_FAILED);
    // This time the misaligned vector is an input and the output is well placed, which shows that
    // operands that are just read are checked too.
    cublasSgemv('N', 2, 2, 1, b.get(), 2, odd, 1, 0, b.get() + 6, 1);
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_EXECUTION_FAILED);
    // One comparison serves both calls: neither the swap nor the product with beta 0 has changed
    // an element.
    EXPECT_EQ(b.download(), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}));
}

// A one-element vector may carry any stride, INT_MIN included (OpenBLAS cannot negate it).
TEST(Checks, OneElementVectorsTakeAnyStride) {
    Buffer<double> a(std::vector<double>{1, 0, 2, 0});  // the 2 x 1 complex matrix (1, 2)
    Buffer<double> x(std::vector<double>{3, 0});
    Buffer<double> y(std::vector<double>{0, 0, 0, 0});
    const cuDoubleComplex one{1, 0}, zero{0, 0};
    // The buffers hold doubles, two for each complex element, real part first; the lambda views
    // them as the type the routine takes.
    auto z = [](const Buffer<double>& b) { return reinterpret_cast<cuDoubleComplex*>(b.get()); };
    // With n = 1 the vector x has a single element and its stride is never used to step. Negating
    // INT_MIN overflows an int, so the stride must not reach code that does so. The result is (1,
    // 2) * 3 = (3, 6), stored as 3, 0, 6, 0.
    cublasZgemv('N', 2, 1, one, z(a), 2, z(x), INT_MIN, zero, z(y), 1);
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
    EXPECT_EQ(y.download(), (std::vector<double>{3, 0, 6, 0}));
}

// OpenBLAS's rescaling never ends on an infinite scale factor: the construction returns,
// with NaN results.
TEST(Checks, ModifiedRotationOfAnInfiniteScaleReturns) {
    // The first round makes the first scale factor infinite and the second round the other one,
    // since each is rescaled on its own.
    for (int which = 0; which < 2; ++which) {
        // The routine updates the scale factors and x1 in place, so all inputs are set up afresh
        // in each round.
        double d[2] = {1, 1}, x1 = 1, y1 = 1, param[5] = {};
        d[which] = std::numeric_limits<double>::infinity();
        // Getting past this call is the main point of the test. The contents of param are not
        // compared, and the status has to be success although the input is infinite.
        cublasDrotmg(&d[0], &d[1], &x1, &y1, param);
        EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
        // The single-precision routine gets the same inputs, so the double-precision one is not
        // taken as proof for both.
        float f[2] = {1, 1}, fx1 = 1, fy1 = 1, fparam[5] = {};
        f[which] = std::numeric_limits<float>::infinity();
        cublasSrotmg(&f[0], &f[1], &fx1, &fy1, fparam);
        EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
    }
}

}  // namespace
}  // namespace cublastest
