// Test helpers for the BLAS stand-in: device buffers, the routines of each precision under one
// name, and dense references built from the storage layouts the routines use.
#ifndef VEXOR_TESTS_CUBLASEMU_SUPPORT_H
#define VEXOR_TESTS_CUBLASEMU_SUPPORT_H

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <complex>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cublas.h"

namespace cublastest {

using cf = std::complex<float>;
using zd = std::complex<double>;

// Turns a hang into a failure: ends the test program when it is not destroyed in time.
class Watchdog {
public:
    explicit Watchdog(const char* what, int seconds = 300)
        : thread_([this, what, seconds] {
              std::unique_lock lock(mutex_);
              if (disarmed_.wait_for(lock, std::chrono::seconds(seconds), [&] { return done_; })) return;
              std::fprintf(stderr, "watchdog: %s did not finish in %d s\n", what, seconds);
              std::abort();
          }) {}
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        disarmed_.notify_one();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable disarmed_;
    bool done_ = false;
    std::thread thread_;  // last: it uses the members above
};

// The library's type for a host element type, and the conversion of scalars.
template <class H>
struct DevOf {
    using type = H;
};
template <>
struct DevOf<cf> {
    using type = cuComplex;
};
template <>
struct DevOf<zd> {
    using type = cuDoubleComplex;
};
template <class H>
using Dev = typename DevOf<H>::type;

inline float dev(float v) { return v; }
inline double dev(double v) { return v; }
inline cuComplex dev(cf v) { return {v.real(), v.imag()}; }
inline cuDoubleComplex dev(zd v) { return {v.real(), v.imag()}; }

template <class H>
H conjOf(H v) {
    if constexpr (std::is_arithmetic_v<H>) {
        return v;
    } else {
        return std::conj(v);
    }
}

template <class H>
struct RealOf {
    using type = H;
};
template <class R>
struct RealOf<std::complex<R>> {
    using type = R;
};
template <class H>
using Real = typename RealOf<H>::type;

// Relative tolerance of the precision: loose enough for a few dozen rounded products.
template <class H>
double tolerance() {
    return std::is_same_v<Real<H>, float> ? 1e-4 : 1e-11;
}

// The options of a case, for SCOPED_TRACE.
template <class... Parts>
std::string label(const Parts&... parts) {
    std::ostringstream out;
    ((out << parts << ' '), ...);
    return out.str();
}

template <class H>
const char* precisionName() {
    if constexpr (std::is_same_v<H, float>) return "single";
    if constexpr (std::is_same_v<H, double>) return "double";
    if constexpr (std::is_same_v<H, cf>) return "single complex";
    return "double complex";
}

template <class H>
void expectNear(const std::vector<H>& actual, const std::vector<H>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        double bound = tolerance<H>() * (1.0 + std::abs(expected[i]));
        EXPECT_LE(std::abs(actual[i] - expected[i]), bound) << "element " << i;
    }
}

template <class H>
std::vector<H> randomValues(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<H> v(n);
    for (H& e : v) {
        if constexpr (std::is_arithmetic_v<H>) {
            e = static_cast<H>(uniform(gen));
        } else {
            using R = typename H::value_type;
            e = H(static_cast<R>(uniform(gen)), static_cast<R>(uniform(gen)));
        }
    }
    return v;
}

// A device allocation of n elements, freed on destruction.
template <class H>
class Buffer {
public:
    explicit Buffer(size_t n) : size_(n) {
        void* raw = nullptr;
        EXPECT_EQ(cublasAlloc(static_cast<int>(n), sizeof(H), &raw), CUBLAS_STATUS_SUCCESS);
        ptr_ = static_cast<Dev<H>*>(raw);
    }
    explicit Buffer(const std::vector<H>& values) : Buffer(values.size()) { upload(values); }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    ~Buffer() { cublasFree(ptr_); }

    Dev<H>* get() const { return ptr_; }
    // The last `count` elements: a range that ends exactly at the end of the allocation.
    Dev<H>* tail(size_t count) const { return ptr_ + (size_ - count); }
    void upload(const std::vector<H>& values) {
        ASSERT_EQ(values.size(), size_);
        ASSERT_EQ(cublasSetVector(static_cast<int>(size_), sizeof(H), values.data(), 1, ptr_, 1),
                  CUBLAS_STATUS_SUCCESS);
    }
    std::vector<H> download() const {
        std::vector<H> values(size_);
        EXPECT_EQ(cublasGetVector(static_cast<int>(size_), sizeof(H), ptr_, 1, values.data(), 1),
                  CUBLAS_STATUS_SUCCESS);
        return values;
    }

private:
    size_t size_;
    Dev<H>* ptr_ = nullptr;
};

// Strided vectors as BLAS lays them out: the first element sits at the far end for inc < 0.
inline size_t storageLength(int n, int inc) {
    return n <= 0 ? 0 : (n - 1) * static_cast<size_t>(std::abs(inc)) + 1;
}
inline size_t position(int i, int n, int inc) {
    return inc >= 0 ? static_cast<size_t>(i) * inc : static_cast<size_t>(n - 1 - i) * -inc;
}
template <class H>
std::vector<H> gather(const std::vector<H>& storage, int n, int inc) {
    std::vector<H> v(n);
    for (int i = 0; i < n; ++i) v[i] = storage[position(i, n, inc)];
    return v;
}
template <class H>
void scatter(const std::vector<H>& v, std::vector<H>& storage, int inc) {
    int n = static_cast<int>(v.size());
    for (int i = 0; i < n; ++i) storage[position(i, n, inc)] = v[i];
}

// Dense column-major matrix for the references.
template <class H>
struct Matrix {
    int rows, cols;
    std::vector<H> v;
    Matrix(int r, int c) : rows(r), cols(c), v(static_cast<size_t>(r) * c) {}
    H& operator()(int i, int j) { return v[i + static_cast<size_t>(j) * rows]; }
    const H& operator()(int i, int j) const { return v[i + static_cast<size_t>(j) * rows]; }
};

template <class H>
Matrix<H> fromStorage(const std::vector<H>& s, int rows, int cols, int ld) {
    Matrix<H> a(rows, cols);
    for (int j = 0; j < cols; ++j)
        for (int i = 0; i < rows; ++i) a(i, j) = s[i + static_cast<size_t>(j) * ld];
    return a;
}

template <class H>
void toStorage(const Matrix<H>& a, std::vector<H>& s, int ld) {
    for (int j = 0; j < a.cols; ++j)
        for (int i = 0; i < a.rows; ++i) s[i + static_cast<size_t>(j) * ld] = a(i, j);
}

template <class H>
Matrix<H> column(const std::vector<H>& v) {
    Matrix<H> a(static_cast<int>(v.size()), 1);
    a.v = v;
    return a;
}

// op(A) for an option letter N, T or C (either case).
template <class H>
Matrix<H> op(const Matrix<H>& a, char trans) {
    char t = static_cast<char>(std::toupper(trans));
    if (t == 'N') return a;
    Matrix<H> r(a.cols, a.rows);
    for (int j = 0; j < a.cols; ++j)
        for (int i = 0; i < a.rows; ++i) r(j, i) = t == 'C' ? conjOf(a(i, j)) : a(i, j);
    return r;
}

template <class H>
Matrix<H> mul(const Matrix<H>& a, const Matrix<H>& b) {
    Matrix<H> r(a.rows, b.cols);
    for (int j = 0; j < b.cols; ++j)
        for (int l = 0; l < a.cols; ++l)
            for (int i = 0; i < a.rows; ++i) r(i, j) += a(i, l) * b(l, j);
    return r;
}

// alpha * a + beta * b
template <class H>
Matrix<H> combine(H alpha, const Matrix<H>& a, H beta, const Matrix<H>& b) {
    Matrix<H> r(a.rows, a.cols);
    for (size_t i = 0; i < r.v.size(); ++i) r.v[i] = alpha * a.v[i] + beta * b.v[i];
    return r;
}

// The solution of a x = b by Gaussian elimination with partial pivoting.
template <class H>
Matrix<H> solve(Matrix<H> a, Matrix<H> b) {
    const int n = a.rows;
    for (int p = 0; p < n; ++p) {
        int pivot = p;
        for (int i = p + 1; i < n; ++i)
            if (std::abs(a(i, p)) > std::abs(a(pivot, p))) pivot = i;
        for (int j = 0; j < n; ++j) std::swap(a(p, j), a(pivot, j));
        for (int j = 0; j < b.cols; ++j) std::swap(b(p, j), b(pivot, j));
        for (int i = p + 1; i < n; ++i) {
            H f = a(i, p) / a(p, p);
            for (int j = p; j < n; ++j) a(i, j) -= f * a(p, j);
            for (int j = 0; j < b.cols; ++j) b(i, j) -= f * b(p, j);
        }
    }
    for (int p = n - 1; p >= 0; --p) {
        for (int j = 0; j < b.cols; ++j) {
            H sum = b(p, j);
            for (int l = p + 1; l < n; ++l) sum -= a(p, l) * b(l, j);
            b(p, j) = sum / a(p, p);
        }
    }
    return b;
}

// A scalar of the precision: the imaginary part is dropped for real types.
template <class H>
H scalarOf(double re, double im) {
    if constexpr (std::is_arithmetic_v<H>) {
        return static_cast<H>(re);
    } else {
        using R = typename H::value_type;
        return H(static_cast<R>(re), static_cast<R>(im));
    }
}

// Where element (i, j) of a triangle sits in full (n x n, ld), band (k off-diagonals, ld) or
// packed storage; -1 when the storage does not hold it.
enum class Layout { full, band, packed };
struct Triangle {
    Layout layout;
    char uplo;
    int n, k, ld;

    bool upper() const { return std::toupper(uplo) == 'U'; }
    size_t size() const {
        return layout == Layout::packed ? static_cast<size_t>(n) * (n + 1) / 2 : static_cast<size_t>(ld) * n;
    }
    long long index(int i, int j) const {
        if (upper() ? i > j : i < j) return -1;
        long long jj = j;
        switch (layout) {
            case Layout::full:
                return i + jj * ld;
            case Layout::band:
                if (std::abs(i - j) > k) return -1;
                return (upper() ? k + i - j : i - j) + jj * ld;
            case Layout::packed:
                return upper() ? i + jj * (jj + 1) / 2 : (i - j) + jj * (2LL * n - jj + 1) / 2;
        }
        return -1;
    }
};

// The stored triangle as a dense matrix, zero elsewhere; a unit diagonal replaces the stored one.
template <class H>
Matrix<H> triangular(const std::vector<H>& s, const Triangle& t, char diag = 'N') {
    Matrix<H> a(t.n, t.n);
    for (int j = 0; j < t.n; ++j)
        for (int i = 0; i < t.n; ++i)
            if (long long at = t.index(i, j); at >= 0) a(i, j) = s[at];
    if (std::toupper(diag) == 'U')
        for (int i = 0; i < t.n; ++i) a(i, i) = H(1);
    return a;
}

// The symmetric matrix whose one stored triangle is given.
template <class H>
Matrix<H> symmetric(const std::vector<H>& s, const Triangle& t) {
    Matrix<H> a = triangular(s, t);
    for (int j = 0; j < t.n; ++j) {
        for (int i = 0; i < j; ++i) {
            if (t.upper()) {
                a(j, i) = a(i, j);
            } else {
                a(i, j) = a(j, i);
            }
        }
    }
    return a;
}

// Storage after an update whose dense result is `full`: only the stored triangle changes.
template <class H>
std::vector<H> updatedTriangle(std::vector<H> s, const Triangle& t, const Matrix<H>& full) {
    for (int j = 0; j < t.n; ++j)
        for (int i = 0; i < t.n; ++i)
            if (long long at = t.index(i, j); at >= 0) s[at] = full(i, j);
    return s;
}

// Diagonally dominant values on the diagonal so that the triangular solves stay well posed.
template <class H>
void strengthenDiagonal(std::vector<H>& s, const Triangle& t) {
    for (int i = 0; i < t.n; ++i) s[t.index(i, i)] += H(static_cast<float>(t.n + 2));
}

// The routines of each precision under one name, for tests written once per family.
template <class H>
struct Api;
template <>
struct Api<float> {
    static constexpr auto iamax = cublasIsamax, iamin = cublasIsamin;
    static constexpr auto axpy = cublasSaxpy, copy = cublasScopy, swap = cublasSswap;
    static constexpr auto scal = cublasSscal, rot = cublasSrot, rotg = cublasSrotg;
    static constexpr auto rotm = cublasSrotm, rotmg = cublasSrotmg;
    static constexpr auto gemv = cublasSgemv, ger = cublasSger, syr = cublasSsyr, trsv = cublasStrsv;
    static constexpr auto gemm = cublasSgemm, symm = cublasSsymm, syrk = cublasSsyrk;
    static constexpr auto syr2k = cublasSsyr2k, trmm = cublasStrmm, trsm = cublasStrsm;
};
template <>
struct Api<double> {
    static constexpr auto iamax = cublasIdamax, iamin = cublasIdamin;
    static constexpr auto axpy = cublasDaxpy, copy = cublasDcopy, swap = cublasDswap;
    static constexpr auto scal = cublasDscal, rot = cublasDrot, rotg = cublasDrotg;
    static constexpr auto rotm = cublasDrotm, rotmg = cublasDrotmg;
    static constexpr auto gemv = cublasDgemv, ger = cublasDger, syr = cublasDsyr, trsv = cublasDtrsv;
    static constexpr auto gemm = cublasDgemm, symm = cublasDsymm, syrk = cublasDsyrk;
    static constexpr auto syr2k = cublasDsyr2k, trmm = cublasDtrmm, trsm = cublasDtrsm;
};
template <>
struct Api<cf> {
    static constexpr auto iamax = cublasIcamax, iamin = cublasIcamin;
    static constexpr auto axpy = cublasCaxpy, copy = cublasCcopy, swap = cublasCswap;
    static constexpr auto scal = cublasCscal, gemm = cublasCgemm;
};
template <>
struct Api<zd> {
    static constexpr auto scal = cublasZscal, gemv = cublasZgemv, gemm = cublasZgemm;
    static constexpr auto syrk = cublasZsyrk, trsm = cublasZtrsm;
};

}  // namespace cublastest

#endif
