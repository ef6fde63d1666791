// Level 1: vector operations. Like reference BLAS they reject no argument and do nothing for
// n <= 0. The rotation constructions and the modified rotation's parameters live in host
// memory; those pointers are tested for null, and against the heap only where they start
// inside an allocation.
#include <cmath>

#include "backend.h"
#include "call.h"

namespace vexor::cublasemu {
namespace {

// 1-based index of the first element of largest (smallest) magnitude; 0 for no elements.
template <class T, class Find>
int indexSearch(Find find, int n, const T* x, int incx) {
    Call call;
    call.quickReturnIf(n <= 0 || incx <= 0);
    call.vector(x, n, incx);
    int index = 0;
    call.run([&] { index = static_cast<int>(find(n, x, incx)) + 1; });
    return index;
}

template <class T>
void axpy(int n, T alpha, const T* x, int incx, T* y, int incy) {
    Call call;
    call.quickReturnIf(n <= 0 || isZero(alpha));
    call.vector(x, n, incx);
    call.vector(y, n, incy);
    call.run([&] { Blas<T>::axpy(n, scalar(alpha), x, incx, y, incy); });
}

// copy and swap: two vectors of n elements.
template <class T, class Op, class X>
void pairwise(Op op, int n, X* x, int incx, T* y, int incy) {
    Call call;
    call.quickReturnIf(n <= 0);
    call.vector(x, n, incx);
    call.vector(y, n, incy);
    call.run([&] { op(n, x, incx, y, incy); });
}

template <class T, class Scale, class S>
void scal(Scale scale, int n, S alpha, T* x, int incx) {
    Call call;
    call.quickReturnIf(n <= 0 || incx <= 0);
    call.vector(x, n, incx);
    call.run([&] { scale(n, scalar(alpha), x, incx); });
}

template <class T, class Rotate, class C, class S>
void rot(Rotate rotate, int n, T* x, int incx, T* y, int incy, C c, S s) {
    pairwise<T>([&](int m, T* u, int incu, T* v, int incv) { rotate(m, u, incu, v, incv, c, s); }, n, x, incx,
                y, incy);
}

// Host scalars: a range that starts inside an allocation must fit in it.
template <class... T>
void hostScalars(Call& call, T*... scalars) {
    (call.host(scalars, sizeof(T)), ...);
}

template <class T>
void rotg(T* a, T* b, T* c, T* s) {
    Call call;
    call.require(a != nullptr && b != nullptr && c != nullptr && s != nullptr);
    hostScalars(call, a, b, c, s);
    call.run([&] { Blas<T>::rotg(a, b, c, s); });
}

// The modified rotation's parameters: a flag in param[0] that selects the form of H, then
// h11, h21, h12, h22.
constexpr int kRotmParams = 5;
constexpr int kRotmFlag = 0;
constexpr double kRotmIdentity = -2;  // that flag value: H is the identity

template <class T>
void rotm(int n, T* x, int incx, T* y, int incy, const T* param) {
    Call call;
    call.quickReturnIf(n <= 0);
    call.require(param != nullptr);
    call.host(param, kRotmParams * sizeof(T));
    call.quickReturnIf(param != nullptr && param[kRotmFlag] == kRotmIdentity);
    call.vector(x, n, incx);
    call.vector(y, n, incy);
    call.run([&] { Blas<T>::rotm(n, x, incx, y, incy, param); });
}

// The construction of the modified rotation that zeroes the second component of
// (sqrt(d1) x1, sqrt(d2) y1), after the reference BLAS algorithm. OpenBLAS's never returns for
// some inputs, and neither would the reference: its rescaling loops keep the weights d1 and d2
// within [1/gamma^2, gamma^2] by factors of gamma^2, which never brings an infinite weight into
// range, nor a negative d1, which the swapped form (flag 1) makes of a negative d2 when
// d2 y1^2 underflows to zero. Here the loops leave a non-finite weight as it is, and a negative
// d1 takes the reference's answer for a negative d2 y1^2: H, the weights and x1 all zero.
template <class T>
class ModifiedRotation {
public:
    ModifiedRotation(T& d1, T& d2, T& x1, T y1) : d1_(d1), d2_(d2), x1_(x1) { construct(y1); }

    void write(T* param) const {
        param[kRotmFlag] = flag_;
        if (flag_ == kRotmIdentity) return;
        if (flag_ != 1) {  // forms -1 and 0 carry h21 and h12
            param[2] = h21_;
            param[3] = h12_;
        }
        if (flag_ != 0) {  // forms -1 and 1 carry h11 and h22
            param[1] = h11_;
            param[4] = h22_;
        }
    }

private:
    static constexpr T kGamma = 4096, kGammaSq = kGamma * kGamma, kInvGammaSq = 1 / kGammaSq;

    void construct(T y1) {
        if (d1_ < 0) return zero();
        T p2 = d2_ * y1;
        if (p2 == 0) {
            flag_ = static_cast<T>(kRotmIdentity);
            return;
        }
        T p1 = d1_ * x1_, q2 = p2 * y1, q1 = p1 * x1_;
        if (std::abs(q1) > std::abs(q2)) {
            h21_ = -y1 / x1_;
            h12_ = p2 / p1;
            T u = 1 - h12_ * h21_;
            if (!(u > 0)) return zero();
            flag_ = 0;
            d1_ /= u;
            d2_ /= u;
            x1_ *= u;
        } else {
            if (q2 < 0) return zero();
            flag_ = 1;
            h11_ = p1 / p2;
            h22_ = x1_ / y1;
            T u = 1 + h11_ * h22_, d2 = d2_;
            d2_ = d1_ / u;
            d1_ = d2 / u;
            x1_ = y1 * u;
            if (d1_ < 0) return zero();
        }
        while (outOfRange(d1_)) {
            explicitForm();
            T f = d1_ <= kInvGammaSq ? 1 / kGamma : kGamma;
            d1_ *= 1 / (f * f);
            x1_ *= f;
            h11_ *= f;
            h12_ *= f;
        }
        while (outOfRange(d2_)) {
            explicitForm();
            T f = std::abs(d2_) <= kInvGammaSq ? 1 / kGamma : kGamma;
            d2_ *= 1 / (f * f);
            h21_ *= f;
            h22_ *= f;
        }
    }

    // A finite non-zero weight outside the range the rescaling keeps.
    static bool outOfRange(T d) {
        T m = std::abs(d);
        return std::isfinite(m) && m != 0 && (m <= kInvGammaSq || m >= kGammaSq);
    }

    // Rescaling needs all four elements of H: the implicit ones of forms 0 and 1 are filled in.
    void explicitForm() {
        if (flag_ == 0) h11_ = h22_ = 1;
        if (flag_ == 1) {
            h21_ = -1;
            h12_ = 1;
        }
        flag_ = -1;
    }

    void zero() {
        flag_ = -1;
        h11_ = h12_ = h21_ = h22_ = 0;
        d1_ = d2_ = x1_ = 0;
    }

    T& d1_;
    T& d2_;
    T& x1_;
    T flag_ = -1, h11_ = 0, h12_ = 0, h21_ = 0, h22_ = 0;
};

template <class T>
void rotmg(T* d1, T* d2, T* x1, const T* y1, T* param) {
    Call call;
    call.require(d1 != nullptr && d2 != nullptr && x1 != nullptr && y1 != nullptr && param != nullptr);
    hostScalars(call, d1, d2, x1, y1);
    call.host(param, kRotmParams * sizeof(T));
    call.run([&] { ModifiedRotation<T>(*d1, *d2, *x1, *y1).write(param); });
}

}  // namespace
}  // namespace vexor::cublasemu

using namespace vexor::cublasemu;
using C = cuComplex;
using Z = cuDoubleComplex;

extern "C" {

int cublasIsamax(int n, const float* x, int incx) { return indexSearch(Blas<float>::iamax, n, x, incx); }
int cublasIsamin(int n, const float* x, int incx) { return indexSearch(Blas<float>::iamin, n, x, incx); }
int cublasIdamax(int n, const double* x, int incx) { return indexSearch(Blas<double>::iamax, n, x, incx); }
int cublasIdamin(int n, const double* x, int incx) { return indexSearch(Blas<double>::iamin, n, x, incx); }
int cublasIcamax(int n, const C* x, int incx) { return indexSearch(Blas<C>::iamax, n, x, incx); }
int cublasIcamin(int n, const C* x, int incx) { return indexSearch(Blas<C>::iamin, n, x, incx); }

void cublasSaxpy(int n, float alpha, const float* x, int incx, float* y, int incy) {
    axpy(n, alpha, x, incx, y, incy);
}
void cublasDaxpy(int n, double alpha, const double* x, int incx, double* y, int incy) {
    axpy(n, alpha, x, incx, y, incy);
}
void cublasCaxpy(int n, C alpha, const C* x, int incx, C* y, int incy) { axpy(n, alpha, x, incx, y, incy); }

void cublasScopy(int n, const float* x, int incx, float* y, int incy) {
    pairwise(Blas<float>::copy, n, x, incx, y, incy);
}
void cublasDcopy(int n, const double* x, int incx, double* y, int incy) {
    pairwise(Blas<double>::copy, n, x, incx, y, incy);
}
void cublasCcopy(int n, const C* x, int incx, C* y, int incy) {
    pairwise(Blas<C>::copy, n, x, incx, y, incy);
}

void cublasSswap(int n, float* x, int incx, float* y, int incy) {
    pairwise(Blas<float>::swap, n, x, incx, y, incy);
}
void cublasDswap(int n, double* x, int incx, double* y, int incy) {
    pairwise(Blas<double>::swap, n, x, incx, y, incy);
}
void cublasCswap(int n, C* x, int incx, C* y, int incy) { pairwise(Blas<C>::swap, n, x, incx, y, incy); }

void cublasSscal(int n, float alpha, float* x, int incx) { scal(Blas<float>::scal, n, alpha, x, incx); }
void cublasDscal(int n, double alpha, double* x, int incx) { scal(Blas<double>::scal, n, alpha, x, incx); }
void cublasCscal(int n, C alpha, C* x, int incx) { scal(Blas<C>::scal, n, alpha, x, incx); }
void cublasCsscal(int n, float alpha, C* x, int incx) { scal(Blas<C>::realScal, n, alpha, x, incx); }
void cublasZscal(int n, Z alpha, Z* x, int incx) { scal(Blas<Z>::scal, n, alpha, x, incx); }

void cublasSrot(int n, float* x, int incx, float* y, int incy, float sc, float ss) {
    rot(Blas<float>::rot, n, x, incx, y, incy, sc, ss);
}
void cublasDrot(int n, double* x, int incx, double* y, int incy, double sc, double ss) {
    rot(Blas<double>::rot, n, x, incx, y, incy, sc, ss);
}
void cublasCsrot(int n, C* x, int incx, C* y, int incy, float c, float s) {
    rot(Blas<C>::realRot, n, x, incx, y, incy, c, s);
}
void cublasCrot(int n, C* x, int incx, C* y, int incy, float c, C s) {
    rot(Blas<C>::rot, n, x, incx, y, incy, c, s);
}

void cublasSrotg(float* sa, float* sb, float* sc, float* ss) { rotg(sa, sb, sc, ss); }
void cublasDrotg(double* sa, double* sb, double* sc, double* ss) { rotg(sa, sb, sc, ss); }

// The complex construction takes cb by value; CBLAS wants its address.
void cublasCrotg(C* pca, C cb, float* psc, C* pcs) {
    Call call;
    call.require(pca != nullptr && psc != nullptr && pcs != nullptr);
    hostScalars(call, pca, psc, pcs);
    call.run([&] { Blas<C>::rotg(pca, &cb, psc, pcs); });
}

void cublasSrotm(int n, float* x, int incx, float* y, int incy, const float* sparam) {
    rotm(n, x, incx, y, incy, sparam);
}
void cublasDrotm(int n, double* x, int incx, double* y, int incy, const double* sparam) {
    rotm(n, x, incx, y, incy, sparam);
}
void cublasSrotmg(float* sd1, float* sd2, float* sx1, const float* sy1, float* sparam) {
    rotmg(sd1, sd2, sx1, sy1, sparam);
}
void cublasDrotmg(double* sd1, double* sd2, double* sx1, const double* sy1, double* sparam) {
    rotmg(sd1, sd2, sx1, sy1, sparam);
}

}  // extern "C"
