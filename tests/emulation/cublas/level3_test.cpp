// Level 3 against naive dense products in every bound precision, over every option letter (in
// both cases) and leading dimensions larger than the rows, whose gaps must stay untouched.
#include "support.h"

namespace cublastest {
namespace {

// The three sizes differ, so an exchanged dimension shows up. In gemm op(A) is 3 x 5, op(B) is 5 x
// 4 and C is 3 x 4.
const int kM = 3, kN = 4, kK = 5;
const char kSides[] = {'L', 'r'};
const char kUplos[] = {'U', 'l'};
const char kTranses[] = {'N', 't', 'C'};
const char kDiags[] = {'n', 'U'};

// A random stored rows x cols matrix with leading dimension rows + pad.
template <class H>
struct Stored {
    // ld must stay declared before s: members are initialized in declaration order, and the length
    // of s is computed from the member ld.
    int rows, cols, ld;
    std::vector<H> s;
    Stored(int r, int c, int pad, unsigned seed)
        : rows(r), cols(c), ld(r + pad), s(randomValues<H>(static_cast<size_t>(ld) * c, seed)) {}
    // The matrix is rebuilt from s on each call. Once a test has stored its expected result in s,
    // this returns that result and no longer the input.
    Matrix<H> dense() const { return fromStorage(s, rows, cols, ld); }
};

template <class H>
Stored<H> storedFor(char trans, int opRows, int opCols, int pad, unsigned seed) {
    // Sizes are given for op(A), and a transposed matrix is stored the other way round. For op(A)
    // of 3 x 5 with pad 1, 'N' stores 3 x 5 with ld 4, while 't' stores 5 x 3 with ld 6.
    bool plain = std::toupper(trans) == 'N';
    return Stored<H>(plain ? opRows : opCols, plain ? opCols : opRows, pad, seed);
}

template <class H>
void checkGemm() {
    SCOPED_TRACE(precisionName<H>());
    const H alpha = scalarOf<H>(0.5, -0.25), beta = scalarOf<H>(-1, 0.5);
    for (char ta : kTranses) {
        for (char tb : kTranses) {
            SCOPED_TRACE(label(ta, tb));
            Stored<H> a = storedFor<H>(ta, kM, kK, 1, 1), b = storedFor<H>(tb, kK, kN, 2, 2), c(kM, kN, 1, 3);
            Buffer<H> da(a.s), db(b.s), dc(c.s);
            Api<H>::gemm(ta, tb, kM, kN, kK, dev(alpha), da.get(), a.ld, db.get(), b.ld, dev(beta), dc.get(),
                         c.ld);
            EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
            // c.dense() is evaluated before toStorage overwrites c.s, so beta applies to the old
            // C. The padding rows of c.s are not written and must match the download too.
            toStorage(combine(alpha, mul(op(a.dense(), ta), op(b.dense(), tb)), beta, c.dense()), c.s, c.ld);
            expectNear(dc.download(), c.s);
        }
    }
}

TEST(Level3, Gemm) {
    checkGemm<float>();
    checkGemm<double>();
    checkGemm<cf>();
    checkGemm<zd>();
}

template <class H>
void checkSymm() {
    SCOPED_TRACE(precisionName<H>());
    for (char side : kSides) {
        for (char uplo : kUplos) {
            SCOPED_TRACE(label(side, uplo));
            // The symmetric matrix has order 3 on the left and 4 on the right, as it must fit the
            // rows or the columns of B.
            bool left = std::toupper(side) == 'L';
            Stored<H> a(left ? kM : kN, left ? kM : kN, 2, 4), b(kM, kN, 1, 5), c(kM, kN, 2, 6);
            Buffer<H> da(a.s), db(b.s), dc(c.s);
            Api<H>::symm(side, uplo, kM, kN, H(1.5), da.get(), a.ld, db.get(), b.ld, H(-0.5), dc.get(), c.ld);
            EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
            // The 0 is the band width, which full storage has no use for. Only the triangle named
            // by uplo enters the reference, though the other one holds random values.
            Matrix<H> sym = symmetric(a.s, Triangle{Layout::full, uplo, a.rows, 0, a.ld});
            Matrix<H> prod = left ? mul(sym, b.dense()) : mul(b.dense(), sym);
            toStorage(combine(H(1.5), prod, H(-0.5), c.dense()), c.s, c.ld);
            expectNear(dc.download(), c.s);
        }
    }
}

TEST(Level3, Symm) {
    checkSymm<float>();
    checkSymm<double>();
}

// syrk and syr2k: one triangle of C (n x n) changes; the complex form transposes plainly.
template <class H>
void checkRankUpdate(bool rank2) {
    SCOPED_TRACE(precisionName<H>());
    const H alpha = scalarOf<H>(0.75, 0.5), beta = scalarOf<H>(-0.5, -1);
    for (char uplo : kUplos) {
        for (char trans : kTranses) {
            // For real types 'C' means the same as 'T' and is still run.
            if (!std::is_arithmetic_v<H> && std::toupper(trans) == 'C') continue;  // refused
            SCOPED_TRACE(label(uplo, trans));
            Stored<H> a = storedFor<H>(trans, kN, kK, 1, 7), b = storedFor<H>(trans, kN, kK, 2, 8),
                      c(kN, kN, 1, 9);
            Buffer<H> da(a.s), db(b.s), dc(c.s);
            if (rank2) {
                // The call is compiled for real types only, so Api needs no complex syr2k. The
                // tests below accordingly set rank2 for float and double alone.
                if constexpr (std::is_arithmetic_v<H>) {
                    Api<H>::syr2k(uplo, trans, kN, kK, alpha, da.get(), a.ld, db.get(), b.ld, beta, dc.get(),
                                  c.ld);
                }
            } else {
                Api<H>::syrk(uplo, trans, kN, kK, dev(alpha), da.get(), a.ld, dev(beta), dc.get(), c.ld);
            }
            EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
            char plain = std::toupper(trans) == 'N' ? 'N' : 'T';
            // Both operands become 4 x 5 here whatever trans is, so the products below are always
            // 4 x 4. op(B) goes unused for rank 1.
            Matrix<H> opA = op(a.dense(), plain), opB = op(b.dense(), plain);
            Matrix<H> update = rank2 ? combine(H(1), mul(opA, op(opB, 'T')), H(1), mul(opB, op(opA, 'T')))
                                     : mul(opA, op(opA, 'T'));
            Triangle t{Layout::full, uplo, kN, 0, c.ld};
            // beta scales only the stored triangle. The rest of C is expected exactly as it was,
            // not multiplied by beta.
            expectNear(dc.download(), updatedTriangle(c.s, t, combine(alpha, update, beta, c.dense())));
        }
    }
}

TEST(Level3, SyrkAndSyr2k) {
    checkRankUpdate<float>(false);
    checkRankUpdate<double>(false);
    checkRankUpdate<zd>(false);
    checkRankUpdate<float>(true);
    checkRankUpdate<double>(true);
}

// trmm (B := alpha op(T) B or alpha B op(T)) and trsm (the X with op(T) X = alpha B or
// X op(T) = alpha B) over every side, triangle, transposition and diagonal.
template <class H, class Routine>
void checkTriangular(bool solves, Routine routine) {
    SCOPED_TRACE(precisionName<H>());
    const H alpha = scalarOf<H>(-1.25, 0.5);
    for (char side : kSides) {
        for (char uplo : kUplos) {
            for (char trans : kTranses) {
                for (char diag : kDiags) {
                    SCOPED_TRACE(label(side, uplo, trans, diag));
                    bool left = std::toupper(side) == 'L';
                    // T has order 3 on the left of the 3 x 4 matrix B and order 4 on its right,
                    // with one padding row in either case.
                    int order = left ? kM : kN;
                    Triangle t{Layout::full, uplo, order, 0, order + 1};
                    std::vector<H> a = randomValues<H>(t.size(), 10);
                    // Done before the upload, so both sides solve with the same well-conditioned
                    // triangle.
                    if (solves) strengthenDiagonal(a, t);
                    Stored<H> b(kM, kN, 2, 11);
                    Buffer<H> da(a), db(b.s);
                    routine(side, uplo, trans, diag, kM, kN, dev(alpha), da.get(), t.ld, db.get(), b.ld);
                    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
                    Matrix<H> opT = op(triangular(a, t, diag), trans);
                    // Used purely to scale: the second operand has factor zero and only supplies a
                    // matching shape.
                    Matrix<H> scaled = combine(alpha, b.dense(), H(0), b.dense());
                    // solve handles a matrix on the left only, so X op(T) = alpha B is transposed
                    // into op(T)^T X^T = (alpha B)^T. With right side 4 x 3 this gives X^T, which
                    // is turned back into the 3 x 4 X. The transpose must be plain 'T', as
                    // conjugating would change the equation for complex types.
                    Matrix<H> result =
                        solves ? (left ? solve(opT, scaled) : op(solve(op(opT, 'T'), op(scaled, 'T')), 'T'))
                               : (left ? mul(opT, scaled) : mul(scaled, opT));
                    toStorage(result, b.s, b.ld);
                    expectNear(db.download(), b.s);
                }
            }
        }
    }
}

TEST(Level3, TrmmAndTrsm) {
    // The flag has to agree with the routine passed: false for products, true for solves.
    checkTriangular<float>(false, Api<float>::trmm);
    checkTriangular<double>(false, Api<double>::trmm);
    checkTriangular<float>(true, Api<float>::trsm);
    checkTriangular<double>(true, Api<double>::trsm);
    checkTriangular<zd>(true, Api<zd>::trsm);
}

}  // namespace
}  // namespace cublastest
