// Level 1 against naive loops in every bound precision, over positive and negative strides,
// plus the rotation constructions against hand computations.
#include <tuple>
#include <utility>

#include "support.h"

namespace cublastest {
namespace {

struct Strides {
    int incx, incy;
};
const Strides kStrides[] = {{1, 1}, {2, -1}, {-3, 2}};
constexpr int kN = 6;

// Runs `routine` on device copies of random x and y and compares both with what `reference`
// makes of the gathered elements; the gaps between strided elements must stay as they were.
template <class H, class Routine, class Reference>
void checkPair(Routine routine, Reference reference) {
    SCOPED_TRACE(precisionName<H>());
    for (Strides s : kStrides) {
        SCOPED_TRACE(label("incx", s.incx, "incy", s.incy));
        std::vector<H> x = randomValues<H>(storageLength(kN, s.incx), 1);
        std::vector<H> y = randomValues<H>(storageLength(kN, s.incy), 2);
        Buffer<H> dx(x), dy(y);
        routine(kN, dx.get(), s.incx, dy.get(), s.incy);
        EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
        std::vector<H> vx = gather(x, kN, s.incx), vy = gather(y, kN, s.incy);
        for (int i = 0; i < kN; ++i) reference(vx[i], vy[i]);
        scatter(vx, x, s.incx);
        scatter(vy, y, s.incy);
        expectNear(dx.download(), x);
        expectNear(dy.download(), y);
    }
}

template <class H>
void checkAxpyCopySwap() {
    const H alpha = static_cast<H>(0.75);
    checkPair<H>(
        [&](int n, auto* x, int incx, auto* y, int incy) { Api<H>::axpy(n, dev(alpha), x, incx, y, incy); },
        [&](H& x, H& y) { y += alpha * x; });
    checkPair<H>([](int n, auto* x, int incx, auto* y, int incy) { Api<H>::copy(n, x, incx, y, incy); },
                 [](H& x, H& y) { y = x; });
    checkPair<H>([](int n, auto* x, int incx, auto* y, int incy) { Api<H>::swap(n, x, incx, y, incy); },
                 [](H& x, H& y) { std::swap(x, y); });
}

TEST(Level1, AxpyCopySwap) {
    checkAxpyCopySwap<float>();
    checkAxpyCopySwap<double>();
    checkAxpyCopySwap<cf>();
}

TEST(Level1, ComplexAxpyUsesTheComplexFactor) {
    const cf alpha(0.5f, -2.0f);
    checkPair<cf>([&](int n, cuComplex* x, int incx, cuComplex* y,
                      int incy) { cublasCaxpy(n, dev(alpha), x, incx, y, incy); },
                  [&](cf& x, cf& y) { y += alpha * x; });
}

TEST(Level1, Rotations) {
    checkPair<float>(
        [](int n, float* x, int incx, float* y, int incy) { cublasSrot(n, x, incx, y, incy, 0.6f, 0.8f); },
        [](float& x, float& y) { std::tie(x, y) = std::pair(0.6f * x + 0.8f * y, 0.6f * y - 0.8f * x); });
    checkPair<double>(
        [](int n, double* x, int incx, double* y, int incy) { cublasDrot(n, x, incx, y, incy, 0.28, -0.96); },
        [](double& x, double& y) { std::tie(x, y) = std::pair(0.28 * x - 0.96 * y, 0.28 * y + 0.96 * x); });
    checkPair<cf>([](int n, cuComplex* x, int incx, cuComplex* y,
                     int incy) { cublasCsrot(n, x, incx, y, incy, 0.6f, 0.8f); },
                  [](cf& x, cf& y) { std::tie(x, y) = std::pair(0.6f * x + 0.8f * y, 0.6f * y - 0.8f * x); });
    const cf s(0.48f, 0.64f);  // |s|^2 + c^2 = 1 with c = 0.6
    checkPair<cf>(
        [&](int n, cuComplex* x, int incx, cuComplex* y, int incy) {
            cublasCrot(n, x, incx, y, incy, 0.6f, dev(s));
        },
        [&](cf& x, cf& y) { std::tie(x, y) = std::pair(0.6f * x + s * y, 0.6f * y - std::conj(s) * x); });
}

// x' = c x + s y, y' = c y - conj(s) x, worked out by hand for c = 1/2, s = (1 + i)/2.
TEST(Level1, ComplexRotationByHand) {
    Buffer<cf> x(std::vector<cf>{{1, 2}}), y(std::vector<cf>{{3, -1}});
    cublasCrot(1, x.get(), 1, y.get(), 1, 0.5f, cuComplex{0.5f, 0.5f});
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
    expectNear(x.download(), {cf(2.5f, 2.0f)});
    expectNear(y.download(), {cf(0.0f, -1.0f)});
}

template <class H, class F, class S>
void checkScal(F scal, S alpha, H factor) {
    SCOPED_TRACE(precisionName<H>());
    for (int inc : {1, 3, -2}) {
        std::vector<H> x = randomValues<H>(storageLength(kN, inc), 4);
        Buffer<H> dx(x);
        scal(kN, dev(alpha), dx.get(), inc);
        EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
        if (inc > 0) {  // BLAS scales nothing for a negative stride
            for (int i = 0; i < kN; ++i) x[i * inc] *= factor;
        }
        expectNear(dx.download(), x);
    }
}

TEST(Level1, Scal) {
    checkScal<float>(cublasSscal, 1.5f, 1.5f);
    checkScal<double>(cublasDscal, -0.25, -0.25);
    checkScal<cf>(cublasCscal, cf(0.5f, 2.0f), cf(0.5f, 2.0f));
    checkScal<cf>(cublasCsscal, 3.0f, cf(3.0f));
    checkScal<zd>(cublasZscal, zd(1.0, -1.0), zd(1.0, -1.0));
}

// 1-based, first of equal magnitudes, 0 for n <= 0 or incx <= 0; complex magnitude |re| + |im|.
TEST(Level1, IndexSearches) {
    Buffer<float> s(std::vector<float>{1, -3, 3, 0.5f, -0.5f, 2});
    EXPECT_EQ(cublasIsamax(6, s.get(), 1), 2);
    EXPECT_EQ(cublasIsamin(6, s.get(), 1), 4);
    EXPECT_EQ(cublasIsamax(3, s.get(), 2), 2);      // 1, 3, -0.5
    EXPECT_EQ(cublasIsamin(3, s.get() + 1, 2), 2);  // -3, 0.5, 2
    EXPECT_EQ(cublasIsamax(0, s.get(), 1), 0);
    EXPECT_EQ(cublasIsamin(-1, s.get(), 1), 0);
    EXPECT_EQ(cublasIsamax(6, s.get(), 0), 0);
    EXPECT_EQ(cublasIsamin(6, s.get(), -1), 0);

    Buffer<double> d(std::vector<double>{-7, 7, 1e-3, -1e-3});
    EXPECT_EQ(cublasIdamax(4, d.get(), 1), 1);
    EXPECT_EQ(cublasIdamin(4, d.get(), 1), 3);

    // |re| + |im| is 3, 3, 2.9, 1.5, 1.5; by modulus the third would be largest and the last
    // smallest.
    Buffer<cf> c(std::vector<cf>{{1, 2}, {-2, -1}, {2.9f, 0}, {1.5f, 0}, {-1, 0.5f}});
    EXPECT_EQ(cublasIcamax(5, c.get(), 1), 1);
    EXPECT_EQ(cublasIcamin(5, c.get(), 1), 4);
    EXPECT_EQ(cublasIcamin(2, c.get(), 3), 2);  // 3 then 1.5
    EXPECT_EQ(cublasIcamax(-2, c.get(), 1), 0);
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
}

// Long vectors go through the vector kernels: compare with a plain scan, ties planted.
template <class H>
void checkLongSearch() {
    SCOPED_TRACE(precisionName<H>());
    auto magnitude = [](H v) {
        if constexpr (std::is_arithmetic_v<H>) {
            return std::abs(v);
        } else {
            return std::abs(v.real()) + std::abs(v.imag());
        }
    };
    for (int inc : {1, 2}) {
        const int n = 1001;
        std::vector<H> x = randomValues<H>(storageLength(n, inc), 9);
        x[position(300, n, inc)] = x[position(700, n, inc)] = H(5);
        x[position(200, n, inc)] = x[position(800, n, inc)] = H(0);
        Buffer<H> dx(x);
        int largest = 0, smallest = 0;
        for (int i = 1; i < n; ++i) {
            if (magnitude(x[position(i, n, inc)]) > magnitude(x[position(largest, n, inc)])) largest = i;
            if (magnitude(x[position(i, n, inc)]) < magnitude(x[position(smallest, n, inc)])) smallest = i;
        }
        EXPECT_EQ(Api<H>::iamax(n, dx.get(), inc), largest + 1);
        EXPECT_EQ(Api<H>::iamin(n, dx.get(), inc), smallest + 1);
    }
}

TEST(Level1, IndexSearchesOnLongVectors) {
    checkLongSearch<float>();
    checkLongSearch<double>();
    checkLongSearch<cf>();
}

// rotg: r = sign * sqrt(a^2 + b^2) with the sign of the larger of a, b; z = s when |a| > |b|,
// else 1/c.
template <class H>
void checkRotg() {
    SCOPED_TRACE(precisionName<H>());
    struct Case {
        H a, b, r, z, c, s;
    };
    for (Case k : {Case{3, 4, 5, H(1) / H(0.6), H(0.6), H(0.8)}, Case{4, -3, 5, H(-0.6), H(0.8), H(-0.6)},
                   Case{-4, 3, -5, H(-0.6), H(0.8), H(-0.6)}, Case{0, 0, 0, 0, 1, 0}}) {
        H a = k.a, b = k.b, c = -9, s = -9;
        Api<H>::rotg(&a, &b, &c, &s);
        expectNear<H>({a, b, c, s}, {k.r, k.z, k.c, k.s});
    }
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
}

TEST(Level1, Rotg) {
    checkRotg<float>();
    checkRotg<double>();
}

// ca = 3 + 4i, cb = 12i: norm 13, c = 5/13, s = (ca/|ca|) conj(cb) / 13 = (9.6 - 7.2i)/13,
// ca' = (ca/|ca|) 13 = 7.8 + 10.4i.
TEST(Level1, ComplexRotgByHand) {
    cuComplex ca{3, 4}, s{0, 0};
    float c = 0;
    cublasCrotg(&ca, cuComplex{0, 12}, &c, &s);
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
    expectNear<cf>({cf(ca.x, ca.y), cf(c), cf(s.x, s.y)},
                   {cf(7.8f, 10.4f), cf(5.0f / 13), cf(9.6f / 13, -7.2f / 13)});
}

// The modified rotation in each of its four forms, from the flag in param[0].
template <class H>
void checkRotm() {
    const H h11 = 0.5, h21 = -0.25, h12 = 0.75, h22 = 1.5;
    struct Form {
        H flag, a, b, c, d;  // x' = a x + b y, y' = c x + d y
    };
    for (Form f : {Form{-1, h11, h12, h21, h22}, Form{0, 1, h12, h21, 1}, Form{1, h11, 1, -1, h22},
                   Form{-2, 1, 0, 0, 1}}) {
        SCOPED_TRACE("flag " + std::to_string(static_cast<int>(f.flag)));
        const H param[5] = {f.flag, h11, h21, h12, h22};
        checkPair<H>([&](int n, H* x, int incx, H* y, int incy) { Api<H>::rotm(n, x, incx, y, incy, param); },
                     [&](H& x, H& y) { std::tie(x, y) = std::pair(f.a * x + f.b * y, f.c * x + f.d * y); });
    }
}

TEST(Level1, Rotm) {
    checkRotm<float>();
    checkRotm<double>();
}

// rotmg: H maps (x1, y1) to (x1', 0) and d1' x1'^2 = d1 x1^2 + d2 y1^2.
template <class H>
void checkRotmg() {
    SCOPED_TRACE(precisionName<H>());
    struct Case {
        H d1, d2, x1, y1;
    };
    for (Case k : {Case{2, 3, 1, 0.5}, Case{1, 1, 0.25, 2}, Case{4, 0.5, -3, 1}}) {
        H d1 = k.d1, d2 = k.d2, x1 = k.x1, param[5] = {};
        Api<H>::rotmg(&d1, &d2, &x1, &k.y1, param);
        H a = 1, b = 0, c = 0, d = 1;
        if (param[0] == -1) a = param[1], c = param[2], b = param[3], d = param[4];
        if (param[0] == 0) c = param[2], b = param[3];
        if (param[0] == 1) a = param[1], b = 1, c = -1, d = param[4];
        expectNear<H>({a * k.x1 + b * k.y1, c * k.x1 + d * k.y1, d1 * x1 * x1},
                      {x1, 0, k.d1 * k.x1 * k.x1 + k.d2 * k.y1 * k.y1});
    }
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
}

TEST(Level1, Rotmg) {
    checkRotmg<float>();
    checkRotmg<double>();
}

}  // namespace
}  // namespace cublastest
