// Helpers of the primitives stand-in's tests: device arrays on the emulated heap, plans that
// destroy themselves, configurations from raw codes.
#ifndef VEXOR_TESTS_CUDPP_SUPPORT_H
#define VEXOR_TESTS_CUDPP_SUPPORT_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "cudpp.h"
#include "vexor_devheap.h"

namespace cudpptest {

// A configuration from raw codes, so that tests can pass values no enumerator has.
inline CUDPPConfiguration configuration(int algorithm, int op, int datatype, unsigned options) {
    int32_t raw[4] = {algorithm, op, datatype, static_cast<int32_t>(options)};
    CUDPPConfiguration config;
    static_assert(sizeof config == sizeof raw);
    std::memcpy(&config, raw, sizeof raw);
    return config;
}

template <typename T>
class DeviceArray {
public:
    explicit DeviceArray(size_t n) : n_(n) {
        data_ = static_cast<T*>(vexorDevAlloc(std::max<size_t>(n, 1) * sizeof(T)));
        EXPECT_NE(data_, nullptr);
    }
    explicit DeviceArray(const std::vector<T>& values) : DeviceArray(values.size()) {
        std::copy(values.begin(), values.end(), data_);
    }
    ~DeviceArray() { vexorDevFree(data_); }
    DeviceArray(const DeviceArray&) = delete;
    DeviceArray& operator=(const DeviceArray&) = delete;

    T* get() const { return data_; }
    std::vector<T> values() const { return std::vector<T>(data_, data_ + n_); }

private:
    T* data_;
    size_t n_;
};

class Plan {
public:
    Plan(CUDPPConfiguration config, size_t n, size_t rows = 1, size_t rowPitch = 0)
        : result_(cudppPlan(&handle_, config, n, rows, rowPitch)) {}
    ~Plan() {
        if (result_ == CUDPP_SUCCESS) cudppDestroyPlan(handle_);
    }
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;

    CUDPPHandle handle() const { return handle_; }
    CUDPPResult result() const { return result_; }

private:
    CUDPPHandle handle_ = 0;
    CUDPPResult result_;
};

// Datatype codes of the element types.
template <typename T>
constexpr int kDatatype = -1;
template <>
constexpr int kDatatype<char> = CUDPP_CHAR;
template <>
constexpr int kDatatype<unsigned char> = CUDPP_UCHAR;
template <>
constexpr int kDatatype<int> = CUDPP_INT;
template <>
constexpr int kDatatype<unsigned> = CUDPP_UINT;
template <>
constexpr int kDatatype<float> = CUDPP_FLOAT;

inline std::vector<unsigned> randomWords(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::vector<unsigned> words(n);
    for (unsigned& w : words) w = static_cast<unsigned>(gen());
    return words;
}

// Flags that are set with probability 1 / every.
inline std::vector<unsigned> randomFlags(size_t n, unsigned every, unsigned seed) {
    std::vector<unsigned> flags = randomWords(n, seed);
    for (unsigned& f : flags) f = f % every == 0 ? (f | 1) : 0;  // any non-zero value counts
    return flags;
}

}  // namespace cudpptest

#endif
