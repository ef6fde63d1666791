// Shared pieces of the CUFFT stand-in tests: device buffers, a direct-sum DFT and one check
// that runs any kind of transform and compares it with that DFT.
#ifndef VEXOR_TESTS_CUFFT_SUPPORT_H
#define VEXOR_TESTS_CUFFT_SUPPORT_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cufft.h"
#include "vexor_devheap.h"

namespace cufft_test {

using Value = std::complex<double>;

enum class Family { complexToComplex, realToComplex, complexToReal };

template <typename Real>
struct Precision;

template <>
struct Precision<float> {
    static constexpr cufftType kinds[3] = {CUFFT_C2C, CUFFT_R2C, CUFFT_C2R};
    static constexpr double tolerance = 1e-5;
};

template <>
struct Precision<double> {
    static constexpr cufftType kinds[3] = {CUFFT_Z2Z, CUFFT_D2Z, CUFFT_Z2D};
    static constexpr double tolerance = 1e-12;
};

template <typename Real>
cufftType kindOf(Family family) {
    return Precision<Real>::kinds[static_cast<int>(family)];
}

// Runs the transform function that belongs to `kind` on untyped buffers.
inline cufftResult execKind(cufftType kind, cufftHandle plan, void* in, void* out,
                            int direction = CUFFT_FORWARD) {
    switch (kind) {
        case CUFFT_C2C:
            return cufftExecC2C(plan, static_cast<cufftComplex*>(in), static_cast<cufftComplex*>(out),
                                direction);
        case CUFFT_R2C:
            return cufftExecR2C(plan, static_cast<cufftReal*>(in), static_cast<cufftComplex*>(out));
        case CUFFT_C2R:
            return cufftExecC2R(plan, static_cast<cufftComplex*>(in), static_cast<cufftReal*>(out));
        case CUFFT_Z2Z:
            return cufftExecZ2Z(plan, static_cast<cufftDoubleComplex*>(in),
                                static_cast<cufftDoubleComplex*>(out), direction);
        case CUFFT_D2Z:
            return cufftExecD2Z(plan, static_cast<cufftDoubleReal*>(in),
                                static_cast<cufftDoubleComplex*>(out));
        case CUFFT_Z2D:
            return cufftExecZ2D(plan, static_cast<cufftDoubleComplex*>(in),
                                static_cast<cufftDoubleReal*>(out));
    }
    return -1;
}

inline constexpr cufftType kAllKinds[] = {CUFFT_C2C, CUFFT_R2C, CUFFT_C2R, CUFFT_Z2Z, CUFFT_D2Z, CUFFT_Z2D};

// Row-major sizes of a plan, nx first; only 1-D plans have a batch.
struct Geometry {
    int rank;
    int n[3];
    int batch;

    long long points() const {  // of one transform
        long long p = 1;
        for (int d = 0; d < rank; ++d) p *= n[d];
        return p;
    }
    long long rowsPerBatch() const { return points() / last(); }
    long long rows() const { return rowsPerBatch() * batch; }
    int last() const { return n[rank - 1]; }
    int half() const { return last() / 2 + 1; }
    std::string describe() const {
        std::ostringstream text;
        for (int d = 0; d < rank; ++d) text << (d ? "x" : "") << n[d];
        text << " batch " << batch;
        return text.str();
    }
};

inline cufftResult makePlan(const Geometry& g, cufftType kind, cufftHandle* plan) {
    switch (g.rank) {
        case 1:
            return cufftPlan1d(plan, g.n[0], kind, g.batch);
        case 2:
            return cufftPlan2d(plan, g.n[0], g.n[1], kind);
        default:
            return cufftPlan3d(plan, g.n[0], g.n[1], g.n[2], kind);
    }
}

// One allocation of the emulated device heap, filled with a sentinel byte pattern.
class DeviceBuffer {
public:
    static constexpr unsigned char kSentinel = 0x5a;

    explicit DeviceBuffer(size_t bytes) : bytes_(bytes), data_(vexorDevAlloc(bytes)) {
        if (data_ != nullptr) std::memset(data_, kSentinel, bytes);
    }
    ~DeviceBuffer() { vexorDevFree(data_); }
    DeviceBuffer(const DeviceBuffer&) = delete;
    DeviceBuffer& operator=(const DeviceBuffer&) = delete;

    template <typename T = void>
    T* at(size_t byteOffset = 0) const {
        return reinterpret_cast<T*>(static_cast<unsigned char*>(data_) + byteOffset);
    }
    size_t bytes() const { return bytes_; }
    bool untouched() const {
        const auto* p = static_cast<const unsigned char*>(data_);
        return std::all_of(p, p + bytes_, [](unsigned char b) { return b == kSentinel; });
    }

private:
    size_t bytes_;
    void* data_;
};

// Direct sum of the definition over one row-major transform of g's shape.
inline std::vector<Value> naiveDft(const Value* x, const Geometry& g, int sign) {
    const long long count = g.points();
    std::vector<std::vector<Value>> twiddle(g.rank);
    for (int d = 0; d < g.rank; ++d) {
        for (int m = 0; m < g.n[d]; ++m)
            twiddle[d].push_back(std::polar(1.0, sign * 2.0 * M_PI * m / g.n[d]));
    }
    std::vector<int> index(count * g.rank);
    for (long long flat = 0; flat < count; ++flat) {
        long long rest = flat;
        for (int d = g.rank - 1; d >= 0; --d) {
            index[flat * g.rank + d] = static_cast<int>(rest % g.n[d]);
            rest /= g.n[d];
        }
    }
    std::vector<Value> result(count);
    for (long long k = 0; k < count; ++k) {
        Value sum = 0;
        for (long long j = 0; j < count; ++j) {
            Value w = x[j];
            for (int d = 0; d < g.rank; ++d)
                w *= twiddle[d][index[k * g.rank + d] * index[j * g.rank + d] % g.n[d]];
            sum += w;
        }
        result[k] = sum;
    }
    return result;
}

// The naive DFT of every batch of `x` (g.rows() rows of g.last() values).
inline std::vector<Value> naiveBatches(const std::vector<Value>& x, const Geometry& g, int sign) {
    std::vector<Value> result;
    for (int b = 0; b < g.batch; ++b) {
        std::vector<Value> one = naiveDft(x.data() + b * g.points(), g, sign);
        result.insert(result.end(), one.begin(), one.end());
    }
    return result;
}

// Keeps the first `keep` values of every row of length `length`.
inline std::vector<Value> keepColumns(const std::vector<Value>& x, long long length, int keep) {
    std::vector<Value> result;
    for (size_t row = 0; row < x.size() / length; ++row)
        result.insert(result.end(), x.begin() + row * length, x.begin() + row * length + keep);
    return result;
}

inline std::vector<Value> randomValues(size_t count, bool complex, unsigned seed) {
    std::mt19937 engine(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<Value> values(count);
    for (Value& v : values) v = Value(uniform(engine), complex ? uniform(engine) : 0.0);
    return values;
}

// How a buffer holds rows of values: complex or real, `length` values stored every `stride`.
struct Rows {
    bool complex;
    long long count;
    long long length;
    long long stride;

    long long reals() const { return count * stride * (complex ? 2 : 1); }
};

template <typename Real>
void store(Real* device, const std::vector<Value>& values, const Rows& rows) {
    int width = rows.complex ? 2 : 1;
    for (long long r = 0; r < rows.count; ++r) {
        for (long long i = 0; i < rows.length; ++i) {
            Real* slot = device + (r * rows.stride + i) * width;
            const Value& v = values[r * rows.length + i];
            slot[0] = static_cast<Real>(v.real());
            if (rows.complex) slot[1] = static_cast<Real>(v.imag());
        }
    }
}

template <typename Real>
std::vector<Value> load(const Real* device, const Rows& rows) {
    int width = rows.complex ? 2 : 1;
    std::vector<Value> values;
    for (long long r = 0; r < rows.count; ++r) {
        for (long long i = 0; i < rows.length; ++i) {
            const Real* slot = device + (r * rows.stride + i) * width;
            values.emplace_back(slot[0], rows.complex ? slot[1] : 0.0);
        }
    }
    return values;
}

// Largest difference against `want`, relative to the largest value of `want` (at least 1).
inline double relativeError(const std::vector<Value>& got, const std::vector<Value>& want) {
    double scale = 1.0;
    double error = 0.0;
    for (size_t i = 0; i < want.size(); ++i) {
        scale = std::max(scale, std::abs(want[i]));
        error = std::max(error, std::abs(got[i] - want[i]));
    }
    return got.size() == want.size() ? error / scale : INFINITY;
}

// The rows of a transform's input and output buffers; in place, real rows are padded to the
// complex length as FFTW lays them out.
inline Rows realRows(const Geometry& g, bool inPlace) {
    return Rows{false, g.rows(), g.last(), inPlace ? 2 * g.half() : g.last()};
}
inline Rows halfRows(const Geometry& g) { return Rows{true, g.rows(), g.half(), g.half()}; }
inline Rows fullRows(const Geometry& g) { return Rows{true, g.rows(), g.last(), g.last()}; }

inline Rows inputRows(Family family, const Geometry& g, bool inPlace) {
    switch (family) {
        case Family::realToComplex:
            return realRows(g, inPlace);
        case Family::complexToReal:
            return halfRows(g);
        default:
            return fullRows(g);
    }
}

inline Rows outputRows(Family family, const Geometry& g, bool inPlace) {
    switch (family) {
        case Family::realToComplex:
            return halfRows(g);
        case Family::complexToReal:
            return realRows(g, inPlace);
        default:
            return fullRows(g);
    }
}

// An input for `family` and the direct sum's result for it. Complex-to-real input is the half
// spectrum of a real signal, so its result is N times that signal.
struct Example {
    std::vector<Value> input;
    std::vector<Value> want;
};

inline Example exampleFor(Family family, const Geometry& g, int direction, unsigned seed) {
    const long long count = g.rows() * g.last();
    switch (family) {
        case Family::complexToComplex: {
            std::vector<Value> x = randomValues(count, true, seed);
            return {x, naiveBatches(x, g, direction)};
        }
        case Family::realToComplex: {
            std::vector<Value> x = randomValues(count, false, seed);
            return {x, keepColumns(naiveBatches(x, g, CUFFT_FORWARD), g.last(), g.half())};
        }
        case Family::complexToReal: {
            std::vector<Value> x = randomValues(count, false, seed);
            std::vector<Value> spectrum = keepColumns(naiveBatches(x, g, CUFFT_FORWARD), g.last(), g.half());
            for (Value& v : x) v *= static_cast<double>(g.points());
            return {spectrum, x};
        }
    }
    return {};
}

// Buffers for one transform: in place a single one large enough for either side.
template <typename Real>
struct TransformBuffers {
    TransformBuffers(Family family, const Geometry& g, bool inPlace, size_t inOffset = 0,
                     size_t outOffset = 0)
        : inRows(inputRows(family, g, inPlace)),
          outRows(outputRows(family, g, inPlace)),
          inBytes(inRows.reals() * sizeof(Real)),
          outBytes(outRows.reals() * sizeof(Real)),
          inBuffer(inOffset + (inPlace ? std::max(inBytes, outBytes) : inBytes)),
          outBuffer(outOffset + (inPlace ? 1 : outBytes)),
          in(inBuffer.at<Real>(inOffset)),
          out(inPlace ? in : outBuffer.at<Real>(outOffset)) {}

    Rows inRows;
    Rows outRows;
    size_t inBytes;
    size_t outBytes;
    DeviceBuffer inBuffer;
    DeviceBuffer outBuffer;
    Real* in;
    Real* out;
};

// Runs one transform of `family` through a fresh plan (its id goes to `used`) and compares it
// with the direct sum.
template <typename Real>
void checkAgainstNaive(Family family, const Geometry& g, bool inPlace, int direction, unsigned seed,
                       cufftHandle* used = nullptr) {
    const Example example = exampleFor(family, g, direction, seed);
    const cufftType kind = kindOf<Real>(family);
    cufftHandle plan = 0;
    ASSERT_EQ(makePlan(g, kind, &plan), CUFFT_SUCCESS);
    if (used != nullptr) *used = plan;
    TransformBuffers<Real> buffers(family, g, inPlace);
    store(buffers.in, example.input, buffers.inRows);
    const auto* inBytes = reinterpret_cast<const unsigned char*>(buffers.in);
    const std::vector<unsigned char> before(inBytes, inBytes + buffers.inBytes);

    ASSERT_EQ(execKind(kind, plan, buffers.in, buffers.out, direction), CUFFT_SUCCESS);
    EXPECT_LT(relativeError(load(buffers.out, buffers.outRows), example.want), Precision<Real>::tolerance);
    // Out of place the input survives, except for multi-dimensional complex-to-real.
    if (!inPlace && (family != Family::complexToReal || g.rank == 1)) {
        EXPECT_EQ(std::memcmp(before.data(), buffers.in, buffers.inBytes), 0) << "input changed";
    }
    EXPECT_EQ(cufftDestroy(plan), CUFFT_SUCCESS);
}

}  // namespace cufft_test

#endif
