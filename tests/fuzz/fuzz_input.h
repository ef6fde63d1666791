// The fuzzer's bytes read as the arguments of stand-in calls. Every draw has a small common case
// (so that most calls do real work quickly) beside the values that exercise the checks: zero,
// negative and huge sizes, strides and leading dimensions, and option letters off the set.
// Past the end of the input every draw reads zeros, which always decodes to something valid.
#ifndef VEXOR_TESTS_FUZZ_INPUT_H
#define VEXOR_TESTS_FUZZ_INPUT_H

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vexorfuzz {

// An invariant of the stand-ins does not hold: say which and stop, so that libFuzzer keeps the
// input that shows it.
[[noreturn]] inline void fault(const char* call, const char* what) {
    std::fprintf(stderr, "stand-in invariant broken by %s: %s\n", call, what);
    std::abort();
}

inline void expect(bool holds, const char* call, const char* what) {
    if (!holds) fault(call, what);
}

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : next_(data), end_(data + size) {}

    bool done() const { return next_ == end_; }

    uint8_t byte() { return next_ == end_ ? 0 : *next_++; }

    uint32_t word() {
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i) w = w << 8 | byte();
        return w;
    }

    // Uniform enough below n (n > 0).
    size_t below(size_t n) { return n <= 256 ? byte() % n : word() % n; }

    bool oneIn(unsigned n) { return byte() % n == 0; }

    template <class T, size_t N>
    T pick(const T (&options)[N]) {
        return options[below(N)];
    }

    // An element count or a dimension: mostly up to 8, sometimes up to 64, sometimes refused or
    // far too big for any allocation (46341 squared and 65536 squared overflow an int).
    int count() {
        uint8_t b = byte();
        if (b < 160) return b % 9;
        if (b < 232) return b % 65;
        static constexpr int kOdd[] = {-1, -2, -64, INT_MIN, INT_MAX, 46341, 1 << 16, 1 << 20};
        return kOdd[b % 8];
    }

    // A vector increment: mostly 1, else small of either sign, zero, or huge.
    int stride() {
        uint8_t b = byte();
        if (b < 128) return 1;
        static constexpr int kOther[] = {2, 3,       -1,         -2,      -3,      0,
                                         8, 1 << 16, -(1 << 16), INT_MAX, INT_MIN, -INT_MAX};
        return kOther[b % 12];
    }

    // A leading dimension for `rows` stored rows: mostly enough, sometimes one short or absurd.
    int leading(long long rows) {
        long long least = rows > 1 ? rows : 1;
        if (least > INT_MAX) least = INT_MAX;
        uint8_t b = byte();
        if (b < 128) return static_cast<int>(least);
        static constexpr int kDelta[] = {1, 3, -1};
        if (b < 200) {
            long long ld = least + kDelta[b % 3];
            return ld > INT_MAX ? INT_MAX : static_cast<int>(ld);
        }
        static constexpr int kOdd[] = {0, -1, INT_MAX, INT_MIN, 1 << 16, 46341};
        return kOdd[b % 6];
    }

    // An option letter: one of `letters` in either case, now and then something else.
    char option(const char* letters) {
        uint8_t b = byte();
        if (b < 232) {
            char c = letters[(b >> 1) % std::strlen(letters)];
            return b % 2 == 0 ? c : static_cast<char>(c - 'A' + 'a');
        }
        static constexpr char kJunk[] = {'X', 'z', '\0', ' ', '1', '\x7f', '\xff', 'c'};
        return kJunk[b % 8];
    }

    // A real scalar: the values BLAS treats specially (0 and 1) come often; NaN and infinity rarely.
    double real() {
        uint8_t b = byte();
        static constexpr double kValues[] = {0.0, 1.0, -1.0, 2.0, 0.5, -0.25, 3.0, 1e-3};
        if (b < 248) return kValues[b % 8];
        return b % 2 == 0 ? __builtin_nan("") : __builtin_inf();
    }

private:
    const uint8_t* next_;
    const uint8_t* end_;
};

}  // namespace vexorfuzz

#endif
