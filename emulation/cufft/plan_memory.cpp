#include "plan_memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vexor::cufftemu {
namespace {

uint64_t times(uint64_t a, uint64_t b) {
    uint64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? UINT64_MAX : product;
}

uint64_t plus(uint64_t a, uint64_t b) {
    uint64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? UINT64_MAX : sum;
}

// The planner's memory, measured on x86-64 (the growth of peak resident and peak mapped size
// over a plan call in a fresh process; the stand-in's four complex-to-complex plans or two
// real ones, on 15 threads, single precision unless marked), in MiB; the least address space
// a plan call got through with (in a child whose limit was lowered step by step); and what
// the model below gives for each:
//
//   1-D size, batch         resident  mapped  least  buffer |  model: resident  mapped
//   2^22                         65     130             32  |            64       192
//   2^24                                       364     128  |           256       576
//   17 * 2^20                   155     427    434     136  |           272      1688
//   100003 * 2^7                222     417    434      98  |           562      1901
//   1000003 (prime)             105    1131   1133       8  |           137      1297
//   1000003, batch 16          1487    1737   1744     128  |          1968      3357
//   1000003, batch 64          2411    3393   3406     512  |          3677      5798
//   the same as 2-D 64 x 1000003: as batch 64
//   8 * 1000003                 805    1938   1954      64  |          1099      2365
//   4000037 (prime)             415    1476   1482      31  |           549      1754
//   20000003 (prime)           2041    3309   3312     153  |          2747      4196
//   20000003, double           4020    5608   5625     305  |          5493      7248
//   20000003, real to complex   330     827    835      76  |           763      2060
//   100000007 (prime)          9966   11603            763  |         13733     16403
//
// FFTW splits a dimension into its factors; a prime factor p beyond its fixed-size codelets
// becomes a Rader or Bluestein transform that holds about four values of p for each of its
// plans (twiddles, the convolution's kernel, and the plans of size p - 1 or of the padded
// power of two), made once per loop chunk of a threaded plan. So for each dimension of extent
// n whose largest prime factor is p, with N the points of one transform and t threads:
//   plans * 4 * p * min(batch * N / p, 2 * t) values for the prime factor's transforms,
//   2 * n values of twiddles for the whole dimension.
// That is at or over every resident measurement above (by at most 2.6 times). The peak mapped
// size, over the least address space of every case, adds the
// planning arrays (never touched) and, where FFTW runs a transform while it plans (Rader's and
// Bluestein's kernels, for a prime factor it has no codelet for), the threads' stacks and
// malloc arenas (64 MiB each on 64-bit glibc) that this may be the first to start.
constexpr uint64_t kValuesPerPrimePlan = 4;
constexpr uint64_t kTwiddleValues = 2;
constexpr uint64_t kThreadReserve = sizeof(void*) == 8 ? 72ULL << 20 : 9ULL << 20;
constexpr uint64_t kFixedReserve = 64ULL << 20;  // FFTW's own tables and the process's slack
constexpr uint64_t kLargestCodelet = 13;           // FFTW's largest prime with a codelet

uint64_t pointsOf(const PlanProblem& problem) {
    uint64_t points = 1;
    for (int d = 0; d < problem.rank; ++d) points = times(points, static_cast<uint64_t>(problem.n[d]));
    return points;
}

uint64_t dimensionValues(const PlanProblem& problem, uint64_t points, uint64_t n, uint64_t prime) {
    uint64_t transforms = times(static_cast<uint64_t>(problem.batch), points / prime);
    uint64_t copies = std::min(transforms, times(2, static_cast<uint64_t>(std::max(problem.threads, 1))));
    uint64_t primeValues = times(times(static_cast<uint64_t>(problem.plans) * kValuesPerPrimePlan, prime), copies);
    return plus(primeValues, times(kTwiddleValues, n));
}

// One number from a /proc file of "Name: value kB" lines, in bytes; 0 when absent.
uint64_t procKilobytes(const char* file, const char* name) {
    FILE* in = std::fopen(file, "r");
    if (in == nullptr) return 0;
    char line[256];
    unsigned long long kilobytes = 0;
    size_t length = std::strlen(name);
    while (std::fgets(line, sizeof line, in) != nullptr) {
        if (std::strncmp(line, name, length) == 0 && line[length] == ':') {
            if (std::sscanf(line + length + 1, "%llu", &kilobytes) != 1) kilobytes = 0;
            break;
        }
    }
    std::fclose(in);
    return times(kilobytes, 1024);
}

uint64_t mappedBytes() {
    unsigned long long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%llu", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    return times(pages, static_cast<uint64_t>(sysconf(_SC_PAGESIZE)));
}

uint64_t addressSpaceLeft() {
    uint64_t ceiling = sizeof(void*) == 8 ? UINT64_MAX : 1ULL << 32;
    struct rlimit limit {};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        ceiling = std::min<uint64_t>(ceiling, limit.rlim_cur);
    uint64_t mapped = mappedBytes();
    return ceiling > mapped ? ceiling - mapped : 0;
}

// Memory the kernel can hand out without swapping anything out, and the swap left; where
// /proc/meminfo says nothing, the free pages.
uint64_t memoryAvailable() {
    uint64_t available = procKilobytes("/proc/meminfo", "MemAvailable");
    if (available == 0) {
        long pages = sysconf(_SC_AVPHYS_PAGES);
        available = pages > 0 ? times(static_cast<uint64_t>(pages), static_cast<uint64_t>(sysconf(_SC_PAGESIZE))) : 0;
    }
    return plus(available, procKilobytes("/proc/meminfo", "SwapFree"));
}

}  // namespace

uint64_t largestPrimeFactor(uint64_t n) {
    uint64_t largest = 1;
    for (uint64_t f = 2; f <= n / f; f += f == 2 ? 1 : 2) {
        while (n % f == 0) {
            largest = f;
            n /= f;
        }
    }
    return n > 1 ? n : largest;
}

MemoryNeed plannerNeed(const PlanProblem& problem) {
    uint64_t points = pointsOf(problem);
    uint64_t values = 0;
    bool runsWhilePlanning = false;
    for (int d = 0; d < problem.rank; ++d) {
        auto n = static_cast<uint64_t>(problem.n[d]);
        uint64_t prime = largestPrimeFactor(n);
        runsWhilePlanning = runsWhilePlanning || prime > kLargestCodelet;
        values = plus(values, dimensionValues(problem, points, n, prime));
    }
    uint64_t resident = times(values, problem.valueBytes);
    uint64_t threads =
        runsWhilePlanning ? times(static_cast<uint64_t>(std::max(problem.threads, 1)), kThreadReserve) : 0;
    uint64_t mapped = plus(plus(resident, problem.scratchBytes), plus(threads, kFixedReserve));
    return {resident, mapped};
}

bool canHold(const MemoryNeed& need) {
    return need.addressSpace <= addressSpaceLeft() && need.resident <= memoryAvailable();
}

}  // namespace vexor::cufftemu
