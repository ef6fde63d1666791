// Level 2 against dense references in every bound precision: each storage (full, band, packed,
// one triangle) is expanded to a dense matrix and the operation done by naive loops. Leading
// dimensions exceed the rows and vectors are strided both ways, so gaps must stay untouched.
#include "support.h"

namespace cublastest {
namespace {

// Each option list mixes upper and lower case, so every run also checks that the routine takes
// either spelling.
const char kUplos[] = {'U', 'l'};
const char kTranses[] = {'N', 't', 'C'};
const char kDiags[] = {'n', 'U'};
struct Strides {
    int incx, incy;
};
// x meets strides 1, 2 and -3, and y meets 1, -1 and 2. Each vector thus sees a unit step, a step
// that leaves gaps and a backward walk, and the two strides differ in all but the first pair, so
// swapping them would show.
const Strides kIncs[] = {{1, 1}, {2, -1}, {-3, 2}};

// y := alpha op(A) x + beta y for a dense op(A); returns the expected y storage.
template <class H>
std::vector<H> product(H alpha, const Matrix<H>& opA, const std::vector<H>& x, int incx, H beta,
                       std::vector<H> y, int incy) {
    // The vector lengths come from op(A), not A: x has opA.cols elements and y opA.rows, which
    // swaps them for a transposed call. Both are gathered into dense columns, so the arithmetic
    // knows nothing of strides.
    Matrix<H> vx = column(gather(x, opA.cols, incx)), vy = column(gather(y, opA.rows, incy));
    // Only the stepped elements of y are written. Since y is the caller's copy of the initial
    // storage, its gaps keep their old values, and the comparison fails if the routine wrote into
    // one.
    scatter(combine(alpha, mul(opA, vx), beta, vy).v, y, incy);
    return y;
}

template <class H>
void checkGemv() {
    SCOPED_TRACE(precisionName<H>());
    // m and n differ so that mixed-up dimensions cannot cancel out, and lda leaves two unused rows
    // under each column. For 'N' x has 3 elements and y 4; for 't' and 'C' it is the other way
    // round.
    const int m = 4, n = 3, lda = 6;
    const H alpha = scalarOf<H>(0.5, 0.25), beta = scalarOf<H>(-1.5, 1);
    for (char trans : kTranses) {
        for (auto [incx, incy] : kIncs) {
            SCOPED_TRACE(label(trans, incx, incy));
            std::vector<H> a = randomValues<H>(lda * n, 1);
            Matrix<H> opA = op(fromStorage(a, m, n, lda), trans);
            std::vector<H> x = randomValues<H>(storageLength(opA.cols, incx), 2);
            std::vector<H> y = randomValues<H>(storageLength(opA.rows, incy), 3);
            // The host vectors stay as they were before the call, so the expected result below is
            // computed from the same input the device received, with the old y still at hand for
            // the beta term.
            Buffer<H> da(a), dx(x), dy(y);
            Api<H>::gemv(trans, m, n, dev(alpha), da.get(), lda, dx.get(), incx, dev(beta), dy.get(), incy);
            EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
            expectNear(dy.download(), product(alpha, opA, x, incx, beta, y, incy));
        }
    }
}

TEST(Level2, Gemv) {
    checkGemv<float>();
    checkGemv<double>();
    checkGemv<zd>();
}

TEST(Level2, Gbmv) {
    // A band column needs kl + ku + 1 = 4 rows, so lda = 5 leaves one spare row in each.
    const int m = 5, n = 4, kl = 1, ku = 2, lda = 5;
    for (char trans : {'N', 't'}) {
        std::vector<float> a = randomValues<float>(lda * n, 4);
        Matrix<float> band(m, n);
        for (int j = 0; j < n; ++j)
            for (int i = std::max(0, j - ku); i <= std::min(m - 1, j + kl); ++i)
                band(i, j) = a[ku + i - j + j * lda];
        Matrix<float> opA = op(band, trans);
        std::vector<float> x = randomValues<float>(storageLength(opA.cols, -2), 5);
        std::vector<float> y = randomValues<float>(opA.rows, 6);
        Buffer<float> da(a), dx(x), dy(y);
        cublasSgbmv(trans, m, n, kl, ku, 0.5f, da.get(), lda, dx.get(), -2, 2.0f, dy.get(), 1);
        EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
        expectNear(dy.download(), product(0.5f, opA, x, -2, 2.0f, y, 1));
    }
}

template <class H>
void checkGer() {
    SCOPED_TRACE(precisionName<H>());
    const int m = 4, n = 3, lda = 5;
    for (auto [incx, incy] : kIncs) {
        std::vector<H> a = randomValues<H>(lda * n, 7);
        // The outer product is m x n, so x has m elements and y has n, with no dependence on an
        // option letter.
        std::vector<H> x = randomValues<H>(storageLength(m, incx), 8),
                       y = randomValues<H>(storageLength(n, incy), 9);
        Buffer<H> da(a), dx(x), dy(y);
        Api<H>::ger(m, n, H(0.5), dx.get(), incx, dy.get(), incy, da.get(), lda);
        EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
        Matrix<H> outer = mul(column(gather(x, m, incx)), op(column(gather(y, n, incy)), 'T'));
        // The old A is read into a dense matrix before toStorage writes to a. Only the 4 used rows
        // of each column are replaced, so the fifth keeps its random value and is compared as
        // well.
        toStorage(combine(H(0.5), outer, H(1), fromStorage(a, m, n, lda)), a, lda);
        expectNear(da.download(), a);
    }
}

TEST(Level2, Ger) {
    checkGer<float>();
    checkGer<double>();
}

// Both triangles of n = 4 in one storage: full with lda 6, a band of 2 with lda 4, or packed.
std::vector<Triangle> triangles(Layout layout) {
    std::vector<Triangle> all;
    // The band needs k + 1 = 3 rows and gets 4, and full storage needs 4 and gets 6, so both have
    // padding. Callers of full storage pass on ld but not k, and packed callers pass neither.
    for (char uplo : kUplos) all.push_back(Triangle{layout, uplo, 4, 2, layout == Layout::full ? 6 : 4});
    return all;
}

// symv, sbmv, spmv: y := alpha A x + beta y with A symmetric from its stored triangle.
template <class Call>
void checkSymmetricProduct(Layout layout, Call call) {
    for (const Triangle& t : triangles(layout)) {
        for (auto [incx, incy] : kIncs) {
            SCOPED_TRACE(label(t.uplo, incx, incy));
            // The whole storage is filled, including the triangle that uplo leaves out of full
            // storage. A routine that read that triangle would miss the reference, which is
            // mirrored from the stored one.
            std::vector<float> a = randomValues<float>(t.size(), 10);
            std::vector<float> x = randomValues<float>(storageLength(t.n, incx), 11);
            std::vector<float> y = randomValues<float>(storageLength(t.n, incy), 12);
            Buffer<float> da(a), dx(x), dy(y);
            // The lambda given by the test picks the fields of t its routine needs, so one loop
            // serves three different argument lists.
            call(t, 0.75f, da.get(), dx.get(), incx, -0.5f, dy.get(), incy);
            EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
            expectNear(dy.download(), product(0.75f, symmetric(a, t), x, incx, -0.5f, y, incy));
        }
    }
}

TEST(Level2, SymmetricProducts) {
    checkSymmetricProduct(
        Layout::full, [](const Triangle& t, float alpha, float* a, float* x, int incx, float beta, float* y,
                         int incy) { cublasSsymv(t.uplo, t.n, alpha, a, t.ld, x, incx, beta, y, incy); });
    checkSymmetricProduct(Layout::band, [](const Triangle& t, float alpha, float* a, float* x, int incx,
                                           float beta, float* y, int incy) {
        cublasSsbmv(t.uplo, t.n, t.k, alpha, a, t.ld, x, incx, beta, y, incy);
    });
    checkSymmetricProduct(
        Layout::packed, [](const Triangle& t, float alpha, float* a, float* x, int incx, float beta, float* y,
                           int incy) { cublasSspmv(t.uplo, t.n, alpha, a, x, incx, beta, y, incy); });
}

// syr, spr (rank 1, y unused) and syr2, spr2: only the stored triangle changes.
template <class H, class Call>
void checkSymmetricUpdate(Layout layout, bool rank2, Call call) {
    SCOPED_TRACE(precisionName<H>());
    // One real factor serves all the update routines, since they are tested here in real
    // precisions only.
    const H alpha = H(-0.75);
    for (const Triangle& t : triangles(layout)) {
        for (auto [incx, incy] : kIncs) {
            SCOPED_TRACE(label(t.uplo, incx, incy));
            std::vector<H> a = randomValues<H>(t.size(), 13);
            std::vector<H> x = randomValues<H>(storageLength(t.n, incx), 14);
            std::vector<H> y = randomValues<H>(storageLength(t.n, incy), 15);
            Buffer<H> da(a), dx(x), dy(y);
            call(t, alpha, dx.get(), incx, dy.get(), incy, da.get());
            EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
            Matrix<H> vx = column(gather(x, t.n, incx)), vy = column(gather(y, t.n, incy));
            // Both forms give a full symmetric matrix, still without alpha: x y^T + y x^T for rank
            // 2, x x^T for rank 1. y is generated and uploaded in either case, and the rank 1
            // lambdas ignore it.
            Matrix<H> update = rank2 ? combine(H(1), mul(vx, op(vy, 'T')), H(1), mul(vy, op(vx, 'T')))
                                     : mul(vx, op(vx, 'T'));
            // The reference is worked out on the full symmetric matrix, then updatedTriangle takes
            // the original storage a too, so that the opposite triangle and the padding are
            // expected unchanged. The factor H(1) on the old matrix is there because these
            // routines add to A and have no beta.
            expectNear(da.download(), updatedTriangle(a, t, combine(alpha, update, H(1), symmetric(a, t))));
        }
    }
}

template <class H>
void checkSyr() {
    checkSymmetricUpdate<H>(Layout::full, false,
                            [](const Triangle& t, H alpha, H* x, int incx, H*, int, H* a) {
                                Api<H>::syr(t.uplo, t.n, alpha, x, incx, a, t.ld);
                            });
}

TEST(Level2, SymmetricUpdates) {
    checkSyr<float>();
    checkSyr<double>();
    checkSymmetricUpdate<float>(
        Layout::packed, false, [](const Triangle& t, float alpha, float* x, int incx, float*, int, float* a) {
            cublasSspr(t.uplo, t.n, alpha, x, incx, a);
        });
    checkSymmetricUpdate<float>(Layout::full, true,
                                [](const Triangle& t, float alpha, float* x, int incx, float* y, int incy,
                                   float* a) { cublasSsyr2(t.uplo, t.n, alpha, x, incx, y, incy, a, t.ld); });
    checkSymmetricUpdate<float>(Layout::packed, true,
                                [](const Triangle& t, float alpha, float* x, int incx, float* y, int incy,
                                   float* a) { cublasSspr2(t.uplo, t.n, alpha, x, incx, y, incy, a); });
}

// trmv, tbmv, tpmv (x := op(T) x) and trsv, tbsv, tpsv (x := op(T)^-1 x) in every option.
template <class H, class Call>
void checkTriangular(Layout layout, bool solves, Call call) {
    SCOPED_TRACE(precisionName<H>());
    for (const Triangle& t : triangles(layout)) {
        for (char trans : kTranses) {
            for (char diag : kDiags) {
                for (int inc : {1, -2}) {
                    SCOPED_TRACE(label(t.uplo, trans, diag, inc));
                    std::vector<H> a = randomValues<H>(t.size(), 16);
                    // A random triangle can be close to singular, and a solve would then magnify
                    // rounding beyond the tolerance. This has to come before the upload, or device
                    // and reference would hold different matrices.
                    if (solves) strengthenDiagonal(a, t);
                    std::vector<H> x = randomValues<H>(storageLength(t.n, inc), 17);
                    Buffer<H> da(a), dx(x);
                    call(t, trans, diag, da.get(), dx.get(), inc);
                    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
                    // With diag 'U' the diagonal counts as ones whatever the storage holds. The
                    // stored values are left in place, so a routine that used them would give a
                    // different answer.
                    Matrix<H> opT = op(triangular(a, t, diag), trans);
                    Matrix<H> vx = column(gather(x, t.n, inc));
                    // These routines overwrite x, so the input is gathered first and the result
                    // then scattered over the same storage, leaving the gaps of stride -2 as they
                    // were.
                    scatter((solves ? solve(opT, vx) : mul(opT, vx)).v, x, inc);
                    expectNear(dx.download(), x);
                }
            }
        }
    }
}

template <class H>
void checkTrsv() {
    checkTriangular<H>(Layout::full, true, [](const Triangle& t, char trans, char diag, H* a, H* x, int inc) {
        Api<H>::trsv(t.uplo, trans, diag, t.n, a, t.ld, x, inc);
    });
}

TEST(Level2, TriangularProductsAndSolves) {
    using T = const Triangle&;
    // Each routine runs through 2 triangles, 3 transpositions, 2 diagonals and 2 strides, 24 calls
    // in all. The flag must match the routine: it selects the reference and decides whether the
    // diagonal is strengthened.
    checkTriangular<float>(Layout::full, false, [](T t, char trans, char diag, float* a, float* x, int inc) {
        cublasStrmv(t.uplo, trans, diag, t.n, a, t.ld, x, inc);
    });
    checkTrsv<float>();
    checkTrsv<double>();
    checkTriangular<float>(Layout::band, false, [](T t, char trans, char diag, float* a, float* x, int inc) {
        cublasStbmv(t.uplo, trans, diag, t.n, t.k, a, t.ld, x, inc);
    });
    checkTriangular<float>(Layout::band, true, [](T t, char trans, char diag, float* a, float* x, int inc) {
        cublasStbsv(t.uplo, trans, diag, t.n, t.k, a, t.ld, x, inc);
    });
    checkTriangular<float>(Layout::packed, false,
                           [](T t, char trans, char diag, float* a, float* x, int inc) {
                               cublasStpmv(t.uplo, trans, diag, t.n, a, x, inc);
                           });
    checkTriangular<float>(Layout::packed, true, [](T t, char trans, char diag, float* a, float* x, int inc) {
        cublasStpsv(t.uplo, trans, diag, t.n, a, x, inc);
    });
}

}  // namespace
}  // namespace cublastest
