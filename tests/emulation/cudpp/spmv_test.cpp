// Sparse matrix times vector against a dense loop, and the checks of the matrix structure.
#include "cudpp_test_support.h"

using namespace cudpptest;

namespace {

// A compressed-rows matrix and its dense twin.
template <typename T>
struct Matrix {
    // The matrix is square: rows is also the number of columns and the length of x and y.
    size_t rows = 0;
    std::vector<T> values;
    // starts has one entry per row and no closing entry. Row r runs up to starts[r + 1], and the
    // last row up to values.size().
    std::vector<unsigned> starts, columns;
    std::vector<T> dense;  // row-major

    // Keeps the cells whose random word is divisible by every, so every = 1 stores all of them.
    // With every = 3, the word 12 is kept with value 12 % 19 - 9 = 3. A kept cell may hold 0 and
    // still counts as a stored value.
    static Matrix random(size_t rows, unsigned every, unsigned seed) {
        Matrix m;
        m.rows = rows;
        m.dense.assign(rows * rows, T(0));
        std::vector<unsigned> words = randomWords(rows * rows, seed);
        for (size_t r = 0; r < rows; ++r) {
            // Taken before the row adds its values, so a row that stores nothing gets the same
            // start as the row after it.
            m.starts.push_back(unsigned(m.values.size()));
            for (size_t c = 0; c < rows; ++c) {
                unsigned w = words[r * rows + c];
                if (w % every != 0) continue;
                T v = T(int(w % 19) - 9);  // small integers: exact float sums
                m.values.push_back(v);
                m.columns.push_back(unsigned(c));
                m.dense[r * rows + c] = v;
            }
        }
        return m;
    }

    // Multiplies through the dense copy and never reads starts or columns, which keeps the
    // reference independent of the compressed form.
    std::vector<T> times(const std::vector<T>& x) const {
        std::vector<T> y(rows, T(0));
        for (size_t r = 0; r < rows; ++r)
            for (size_t c = 0; c < rows; ++c) y[r] += dense[r * rows + c] * x[c];
        return y;
    }
};

template <typename T>
CUDPPResult makeMatrix(CUDPPHandle& handle, const Matrix<T>& m, int datatype = kDatatype<T>) {
    return cudppSparseMatrix(&handle, configuration(CUDPP_SPMVMULT, CUDPP_ADD, datatype, 0), m.values.size(),
                             m.rows, m.values.data(), m.starts.data(), m.columns.data());
}

// Checks the product first into a separate y and then over x itself. Results are compared exactly,
// which float allows here: with values up to 9, x up to 3 and 1500 rows, a sum stays within 40500,
// far below 2^24. In the unsigned run negative inputs wrap modulo 2^32.
template <typename T>
void checkProduct(size_t rows, unsigned every) {
    SCOPED_TRACE("rows " + std::to_string(rows) + " every " + std::to_string(every));
    Matrix<T> m = Matrix<T>::random(rows, every, unsigned(rows));
    CUDPPHandle handle;
    ASSERT_EQ(makeMatrix(handle, m), CUDPP_SUCCESS);
    std::vector<T> x(rows);
    for (size_t i = 0; i < rows; ++i) x[i] = T(int(i % 7) - 3);
    DeviceArray<T> dX(x), dY(rows);
    ASSERT_EQ(cudppSparseMatrixVectorMultiply(handle, dY.get(), dX.get()), CUDPP_SUCCESS);
    EXPECT_EQ(dY.values(), m.times(x));
    // y over x: every row still sees the original x.
    ASSERT_EQ(cudppSparseMatrixVectorMultiply(handle, dX.get(), dX.get()), CUDPP_SUCCESS);
    EXPECT_EQ(dX.values(), m.times(x));
    EXPECT_EQ(cudppDestroySparseMatrix(handle), CUDPP_SUCCESS);
}

TEST(SparseMatrix, ProductMatchesDenseLoop) {
    checkProduct<float>(1, 1);
    checkProduct<float>(37, 3);  // some rows empty
    checkProduct<float>(1500, 40);
    checkProduct<int>(300, 5);
    checkProduct<unsigned>(300, 5);
}

// Entry 0 lies before starts[0] = 1. Row 0 takes entries 1 and 2, giving 1 * 10 + 2 * 1 = 12, and
// row 1 takes entry 3, giving 3 * 1 = 3. Counting the 100 into row 0 would give 1012.
TEST(SparseMatrix, ValuesBeforeTheFirstRowStartBelongToNoRow) {
    const std::vector<float> values = {100, 1, 2, 3};
    const std::vector<unsigned> starts = {1, 3}, columns = {0, 0, 1, 1};  // [[1 2] [0 3]]
    CUDPPHandle handle;
    ASSERT_EQ(cudppSparseMatrix(&handle, configuration(CUDPP_SPMVMULT, 0, CUDPP_FLOAT, 0), 4, 2,
                                values.data(), starts.data(), columns.data()),
              CUDPP_SUCCESS);
    DeviceArray<float> dX(std::vector<float>{10, 1}), dY(2);
    ASSERT_EQ(cudppSparseMatrixVectorMultiply(handle, dY.get(), dX.get()), CUDPP_SUCCESS);
    EXPECT_EQ(dY.values(), (std::vector<float>{12, 3}));
    EXPECT_EQ(cudppDestroySparseMatrix(handle), CUDPP_SUCCESS);
}

TEST(SparseMatrix, CopiesTheHostArrays) {
    Matrix<float> m = Matrix<float>::random(20, 2, 1);
    std::vector<float> expected = m.times(std::vector<float>(20, 1.0f));
    CUDPPHandle handle;
    ASSERT_EQ(makeMatrix(handle, m), CUDPP_SUCCESS);
    // The expected product was computed above, before these writes. A product that read the host
    // arrays again would see zero values and column 12345 in a matrix of 20 columns.
    std::fill(m.values.begin(), m.values.end(), 0.0f);
    std::fill(m.columns.begin(), m.columns.end(), 12345u);
    DeviceArray<float> dX(std::vector<float>(20, 1.0f)), dY(20);
    ASSERT_EQ(cudppSparseMatrixVectorMultiply(handle, dY.get(), dX.get()), CUDPP_SUCCESS);
    EXPECT_EQ(dY.values(), expected);
    cudppDestroySparseMatrix(handle);
}

TEST(SparseMatrix, RefusesBadConfigurationsAndStructures) {
    Matrix<float> good = Matrix<float>::random(4, 1, 2);  // dense: 16 values
    // Copies the good matrix and swaps in other row starts; its own are 0, 4, 8, 12.
    auto withStarts = [&](std::vector<unsigned> starts) {
        Matrix<float> m = good;
        m.starts = std::move(starts);
        return m;
    };
    Matrix<float> badColumn = good;
    badColumn.columns[5] = 4;
    struct Case {
        const char* what;
        Matrix<float> matrix;
        int algorithm, datatype;
    };
    // Each case breaks one thing. In the first, row 1 would run from 8 back to 4; in the second,
    // the last row would start at 17 with 16 values stored.
    const std::vector<Case> cases = {
        {"decreasing starts", withStarts({0, 8, 4, 12}), CUDPP_SPMVMULT, CUDPP_FLOAT},
        {"start past nnz", withStarts({0, 4, 8, 17}), CUDPP_SPMVMULT, CUDPP_FLOAT},
        {"column past the last", badColumn, CUDPP_SPMVMULT, CUDPP_FLOAT},
        {"char values", good, CUDPP_SPMVMULT, CUDPP_CHAR},
        {"unknown datatype", good, CUDPP_SPMVMULT, 9},
        {"another algorithm", good, CUDPP_SCAN, CUDPP_FLOAT},
    };
    for (const Case& c : cases) {
        const Matrix<float>& m = c.matrix;
        CUDPPHandle handle = 0;
        EXPECT_EQ(
            cudppSparseMatrix(&handle, configuration(c.algorithm, CUDPP_ADD, c.datatype, 0), m.values.size(),
                              m.rows, m.values.data(), m.starts.data(), m.columns.data()),
            CUDPP_ERROR_ILLEGAL_CONFIGURATION)
            << c.what;
        EXPECT_EQ(handle, CUDPP_INVALID_HANDLE) << c.what;
    }
    CUDPPConfiguration config = configuration(CUDPP_SPMVMULT, CUDPP_ADD, CUDPP_FLOAT, 0);
    CUDPPHandle handle = 0;
    // With a valid configuration, a null array is reported as CUDPP_ERROR_UNKNOWN, not as an
    // illegal configuration.
    EXPECT_EQ(cudppSparseMatrix(&handle, config, 16, 4, nullptr, good.starts.data(), good.columns.data()),
              CUDPP_ERROR_UNKNOWN);
    EXPECT_EQ(handle, CUDPP_INVALID_HANDLE);
    EXPECT_EQ(cudppSparseMatrix(&handle, config, 16, 4, good.values.data(), nullptr, good.columns.data()),
              CUDPP_ERROR_UNKNOWN);
    EXPECT_EQ(cudppSparseMatrix(&handle, config, 16, 4, good.values.data(), good.starts.data(), nullptr),
              CUDPP_ERROR_UNKNOWN);
    EXPECT_EQ(cudppSparseMatrix(nullptr, config, 16, 4, good.values.data(), good.starts.data(),
                                good.columns.data()),
              CUDPP_ERROR_UNKNOWN);
}

TEST(SparseMatrix, HandlesAndRanges) {
    Matrix<float> m = Matrix<float>::random(8, 2, 3);
    CUDPPHandle matrix;
    ASSERT_EQ(makeMatrix(matrix, m), CUDPP_SUCCESS);
    Plan plan(configuration(CUDPP_SCAN, CUDPP_ADD, CUDPP_FLOAT, CUDPP_OPTION_INCLUSIVE), 8);
    DeviceArray<float> dX(std::vector<float>(8, 1.0f)), dY(std::vector<float>(8, 5.0f)), dShort(7);
    float host[8] = {};

    // Plans and matrices are both named by handles, so a live handle of the wrong kind must be
    // refused, in both directions.
    EXPECT_EQ(cudppSparseMatrixVectorMultiply(plan.handle(), dY.get(), dX.get()), CUDPP_ERROR_INVALID_HANDLE);
    EXPECT_EQ(cudppDestroySparseMatrix(plan.handle()), CUDPP_ERROR_INVALID_HANDLE);
    EXPECT_EQ(cudppDestroyPlan(matrix), CUDPP_ERROR_INVALID_HANDLE);
    EXPECT_EQ(cudppScan(matrix, dY.get(), dX.get(), 8), CUDPP_ERROR_INVALID_HANDLE);

    // The matrix needs 8 elements on each side. dShort has 7, host is not device memory, and
    // dY.get() + 1 leaves 7 before the end.
    EXPECT_EQ(cudppSparseMatrixVectorMultiply(matrix, dShort.get(), dX.get()), CUDPP_ERROR_UNKNOWN);
    EXPECT_EQ(cudppSparseMatrixVectorMultiply(matrix, dY.get(), host), CUDPP_ERROR_UNKNOWN);
    EXPECT_EQ(cudppSparseMatrixVectorMultiply(matrix, dY.get() + 1, dX.get()), CUDPP_ERROR_UNKNOWN);
    EXPECT_EQ(dY.values(), std::vector<float>(8, 5.0f));

    EXPECT_EQ(cudppDestroySparseMatrix(matrix), CUDPP_SUCCESS);
    EXPECT_EQ(cudppDestroySparseMatrix(matrix), CUDPP_ERROR_INVALID_HANDLE);
    EXPECT_EQ(cudppSparseMatrixVectorMultiply(matrix, dY.get(), dX.get()), CUDPP_ERROR_INVALID_HANDLE);
}

}  // namespace
