// The modified rotation construction: it returns for every combination of edge values, and
// wherever the reference algorithm returns it gives the reference's outcome.
#include <cblas.h>

#include <limits>

#include "support.h"

namespace cublastest {
namespace {

template <class H>
std::vector<H> edgeValues() {
    using L = std::numeric_limits<H>;
    return {0,
            -H(0),
            1,
            -1,
            2,
            0.5,
            L::max(),
            -L::max(),
            L::min(),
            L::denorm_min(),
            L::infinity(),
            -L::infinity(),
            L::quiet_NaN(),
            H(1e30),
            H(1e-30),
            4096,
            H(1) / 4096,
            H(1e-19)};
}

// What a construction leaves: the weights, x1 and the five parameters.
template <class H>
struct Outcome {
    H d1, d2, x1, param[5];
};

// The reference algorithm as published, with a bound on its rescaling loops: it keeps d1 and
// d2 within [1/gamma^2, gamma^2] by factors of gamma^2, which takes fewer than a hundred steps
// for any finite weight, and never ends for a negative d1 or an infinite weight. False when
// the bound is reached: the reference, and OpenBLAS with it, would not return.
template <class H>
bool reference(Outcome<H>& o, H y1) {
    constexpr H gam = 4096, gamsq = gam * gam, rgamsq = 1 / gamsq;
    constexpr int kSteps = 1000;
    H& d1 = o.d1;
    H& d2 = o.d2;
    H& x1 = o.x1;
    H flag = -1, h11 = 0, h12 = 0, h21 = 0, h22 = 0;
    auto zero = [&] {
        flag = -1;
        h11 = h12 = h21 = h22 = 0;
        d1 = d2 = x1 = 0;
    };
    // Rescaling needs all of H: the elements implicit in forms 0 and 1 are filled in.
    auto fixH = [&] {
        if (flag == 0) h11 = h22 = 1;
        if (flag == 1) h21 = -1, h12 = 1;
        flag = -1;
    };
    if (d1 < 0) {
        zero();
    } else {
        H p2 = d2 * y1;
        if (p2 == 0) {
            o.param[0] = -2;
            return true;
        }
        H p1 = d1 * x1, q2 = p2 * y1, q1 = p1 * x1;
        if (std::abs(q1) > std::abs(q2)) {
            h21 = -y1 / x1;
            h12 = p2 / p1;
            H u = 1 - h12 * h21;
            if (u > 0) {
                flag = 0;
                d1 /= u;
                d2 /= u;
                x1 *= u;
            } else {
                zero();
            }
        } else if (q2 < 0) {
            zero();
        } else {
            flag = 1;
            h11 = p1 / p2;
            h22 = x1 / y1;
            H u = 1 + h11 * h22, t = d2 / u;
            d2 = d1 / u;
            d1 = t;
            x1 = y1 * u;
        }
        int steps = 0;
        if (d1 != 0) {
            while (d1 <= rgamsq || d1 >= gamsq) {
                if (++steps > kSteps) return false;
                fixH();
                if (d1 <= rgamsq) {
                    d1 *= gam * gam;
                    x1 /= gam;
                    h11 /= gam;
                    h12 /= gam;
                } else {
                    d1 /= gam * gam;
                    x1 *= gam;
                    h11 *= gam;
                    h12 *= gam;
                }
            }
        }
        if (d2 != 0) {
            while (std::abs(d2) <= rgamsq || std::abs(d2) >= gamsq) {
                if (++steps > kSteps) return false;
                fixH();
                if (std::abs(d2) <= rgamsq) {
                    d2 *= gam * gam;
                    h21 /= gam;
                    h22 /= gam;
                } else {
                    d2 /= gam * gam;
                    h21 *= gam;
                    h22 *= gam;
                }
            }
        }
    }
    if (flag < 0) {
        o.param[1] = h11, o.param[2] = h21, o.param[3] = h12, o.param[4] = h22;
    } else if (flag == 0) {
        o.param[2] = h21, o.param[3] = h12;
    } else {
        o.param[1] = h11, o.param[4] = h22;
    }
    o.param[0] = flag;
    return true;
}

// Equal values (a zero of either sign is zero), and any NaN matches any NaN.
template <class H>
bool same(H a, H b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}
template <class H>
bool same(const Outcome<H>& a, const Outcome<H>& b) {
    bool all = same(a.d1, b.d1) && same(a.d2, b.d2) && same(a.x1, b.x1);
    for (int i = 0; i < 5; ++i) all = all && same(a.param[i], b.param[i]);
    return all;
}

template <class H>
std::string describe(const Outcome<H>& o) {
    return label("d1", o.d1, "d2", o.d2, "x1", o.x1, "param", o.param[0], o.param[1], o.param[2], o.param[3],
                 o.param[4]);
}

// OpenBLAS 0.3.21 departs from the reference before its algorithm starts in two cases, and
// answers them its own way: with d2 or y1 zero it returns the identity whatever d1 (the
// reference zeroes everything for a negative d1), and with d1 or x1 zero and d2 positive it
// swaps the weights with h11 = h22 = 0 (the reference takes h22 = x1 / y1, or the identity
// when d2 y1 underflows). Both answers are rotations that serve; ours is the reference's.
template <class H>
bool openBlasShortcut(H d1, H d2, H x1, H y1) {
    if (d2 == 0 || y1 == 0) return d1 < 0;
    return d1 >= 0 && d2 > 0 && (d1 == 0 || x1 == 0);
}

// OpenBLAS's construction on 32-bit x86 computes in the x87's extended precision, so that it
// takes other paths on the edge values than one in float or double (it hangs on some where
// the reference returns); it is compared only where it computes in the precision of its type.
constexpr bool kOpenBlasInOwnPrecision = sizeof(void*) == 8;

// Every combination of the edge values in (d1, d2, x1, y1): ours returns, with a flag of one of
// the four forms, and wherever the reference returns ours is its outcome. OpenBLAS, called
// only where the reference returns (elsewhere it would hang), gives the same on finite inputs
// outside its shortcuts: a check of the transcription against an implementation of its own.
template <class H, class OpenBlas>
void sweep(OpenBlas openblas) {
    SCOPED_TRACE(precisionName<H>());
    const std::vector<H> values = edgeValues<H>();
    size_t faults = 0, compared = 0, neverReturns = 0, neverReturnsFinite = 0;
    auto fault = [&](const std::string& what) {
        if (faults++ < 10) ADD_FAILURE() << what;
    };
    for (H d1 : values)
        for (H d2 : values)
            for (H x1 : values)
                for (H y1 : values) {
                    const std::string inputs = label("inputs", d1, d2, x1, y1);
                    const Outcome<H> start{d1, d2, x1, {7, 7, 7, 7, 7}};
                    Outcome<H> ours = start, theirs = start, expected = start;
                    Api<H>::rotmg(&ours.d1, &ours.d2, &ours.x1, &y1, ours.param);
                    H flag = ours.param[0];
                    if (flag != -2 && flag != -1 && flag != 0 && flag != 1)
                        fault(inputs + " gave flag " + std::to_string(flag));
                    const bool finite =
                        std::isfinite(d1) && std::isfinite(d2) && std::isfinite(x1) && std::isfinite(y1);
                    if (!reference(expected, y1)) {
                        ++neverReturns;
                        neverReturnsFinite += finite;
                        continue;
                    }
                    if (!same(ours, expected))
                        fault(inputs + ": ours " + describe(ours) + ", reference " + describe(expected));
                    if (!kOpenBlasInOwnPrecision || !finite || openBlasShortcut(d1, d2, x1, y1)) continue;
                    openblas(&theirs.d1, &theirs.d2, &theirs.x1, y1, theirs.param);
                    ++compared;
                    if (!same(theirs, expected))
                        fault(inputs + ": OpenBLAS " + describe(theirs) + ", reference " +
                              describe(expected));
                }
    EXPECT_EQ(faults, 0u);
    // The inputs OpenBLAS never returns for are among them, finite ones included.
    EXPECT_GT(neverReturnsFinite, 0u);
    const size_t combinations = values.size() * values.size() * values.size() * values.size();
    EXPECT_TRUE(!kOpenBlasInOwnPrecision || compared > combinations / 4) << compared << " compared";
    std::printf("%s: OpenBLAS compared on %zu inputs; the reference never returns on %zu (%zu finite)\n",
                precisionName<H>(), compared, neverReturns, neverReturnsFinite);
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
}

TEST(Rotmg, EveryCombinationOfEdgeValuesReturnsAsTheReferenceWould) {
    Watchdog watchdog("the rotmg sweep");
    sweep<float>(cblas_srotmg);
    sweep<double>(cblas_drotmg);
}

// The inputs OpenBLAS was seen to hang on: a negative weight left by the swapped form when
// d2 y1^2 underflows.
TEST(Rotmg, UnderflowingSwappedFormReturnsZero) {
    Watchdog watchdog("rotmg on underflowing inputs");
    float d1 = 0, d2 = -1, x1 = 0, y1 = std::numeric_limits<float>::min(), param[5] = {};
    cublasSrotmg(&d1, &d2, &x1, &y1, param);
    EXPECT_EQ(std::vector<float>({d1, d2, x1, param[0], param[1], param[2], param[3], param[4]}),
              std::vector<float>({0, 0, 0, -1, 0, 0, 0, 0}));
    double e1 = 0, e2 = -1, z1 = 0, w1 = std::numeric_limits<double>::denorm_min(), dparam[5] = {};
    cublasDrotmg(&e1, &e2, &z1, &w1, dparam);
    EXPECT_EQ(std::vector<double>({e1, e2, z1, dparam[0], dparam[1], dparam[2], dparam[3], dparam[4]}),
              std::vector<double>({0, 0, 0, -1, 0, 0, 0, 0}));
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
}

struct Inputs {
    double d1, d2, x1, y1;
};

// The three forms, the identity, the zeroed rotation, and weights that need rescaling once
// or many times in either direction.
const Inputs kOrdinary[] = {
    {2, 3, 1, 0.5},     {1, 1, 0.25, 2},     {4, 0.5, -3, 1},    {1, 0, 1, 1},       {-1, 2, 1, 1},
    {1, -2, 0.1, 3},    {1e-9, 1, 1, 1},     {1e-30, 1, 1, 1},   {1e9, 2, 1, 1},     {1e30, 2, 3, 1},
    {1, 1e-9, 1, 1e-6}, {1, 1e20, 1e-12, 1}, {0.5, 1e-12, 2, 1}, {3, 1e12, 1, 1e-9}, {1e-20, 1e-20, 1, 1},
};

template <class H, class OpenBlas>
void compareWithOpenBlas(OpenBlas openblas) {
    SCOPED_TRACE(precisionName<H>());
    for (const Inputs& in : kOrdinary) {
        SCOPED_TRACE(label(in.d1, in.d2, in.x1, in.y1));
        const auto y1 = static_cast<H>(in.y1);
        const Outcome<H> start{static_cast<H>(in.d1), static_cast<H>(in.d2), static_cast<H>(in.x1), {}};
        Outcome<H> ours = start, theirs = start;
        Api<H>::rotmg(&ours.d1, &ours.d2, &ours.x1, &y1, ours.param);
        openblas(&theirs.d1, &theirs.d2, &theirs.x1, y1, theirs.param);
        EXPECT_EQ(ours.param[0], theirs.param[0]) << "flag";
        // Elements that a form does not carry are left as they were on both sides.
        expectNear(std::vector<H>({ours.d1, ours.d2, ours.x1, ours.param[1], ours.param[2], ours.param[3],
                                   ours.param[4]}),
                   std::vector<H>({theirs.d1, theirs.d2, theirs.x1, theirs.param[1], theirs.param[2],
                                   theirs.param[3], theirs.param[4]}));
    }
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
}

TEST(Rotmg, OrdinaryInputsGiveWhatOpenBlasGives) {
    compareWithOpenBlas<float>(cblas_srotmg);
    compareWithOpenBlas<double>(cblas_drotmg);
}

}  // namespace
}  // namespace cublastest
