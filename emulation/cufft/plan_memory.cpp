#include "plan_memory.h"

#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "vexor_devheap.h"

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

// Values held by `plans` plans' transforms of a prime factor, `perPlan` values of the prime
// for each copy of them, and at most `copiesPerThread` copies for each thread.
uint64_t primeValues(const PlanProblem& problem, uint64_t points, uint64_t prime, uint64_t plans,
                     uint64_t perPlan, uint64_t copiesPerThread) {
    uint64_t transforms = times(static_cast<uint64_t>(problem.batch), points / prime);
    uint64_t threads = static_cast<uint64_t>(std::max(problem.threads, 1));
    uint64_t copies = std::min(transforms, times(copiesPerThread, threads));
    return times(times(times(plans, perPlan), prime), copies);
}

uint64_t dimensionValues(const PlanProblem& problem, uint64_t points, uint64_t n, uint64_t prime) {
    uint64_t plans = static_cast<uint64_t>(problem.plans);
    uint64_t values = primeValues(problem, points, prime, plans, kValuesPerPrimePlan, 2);
    return plus(values, times(kTwiddleValues, n));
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
    return need.addressSpace <= vexorDevAddressSpaceLeft() && need.resident <= memoryAvailable();
}

// A transform's buffers, measured on x86-64 as the growth of the mapped size while a plan
// already run once runs again: for 4000037 points (prime), two complex values a point in
// either precision and for real transforms too (61.8 MiB single, 123.6 MiB double); nothing
// for powers of two and products of small primes. Counted as four complex values of the
// largest prime factor beyond the codelets, for each thread that may run such a transform at
// once.
uint64_t executionNeed(const PlanProblem& problem) {
    constexpr uint64_t kValuesPerPrimeRun = 4;
    uint64_t points = pointsOf(problem);
    uint64_t values = 0;
    for (int d = 0; d < problem.rank; ++d) {
        uint64_t prime = largestPrimeFactor(static_cast<uint64_t>(problem.n[d]));
        if (prime > kLargestCodelet)
            values = plus(values, primeValues(problem, points, prime, 1, kValuesPerPrimeRun, 1));
    }
    return times(values, problem.valueBytes);
}

namespace {

constexpr uint64_t kCountedRun = 1ULL << 20;  // smaller buffers are left to the reserve

struct Admitted {
    std::mutex lock;
    std::condition_variable left;
    uint64_t bytes = 0;    // what the admitted transforms need together
    uint64_t arrived = 0;  // tickets handed out: transforms are admitted in arrival order,
    uint64_t next = 0;     // so a large one is not passed over for ever by small ones
};

Admitted& admitted() {
    static Admitted* instance = new Admitted;  // never destroyed: transforms may run during exit
    return *instance;
}

}  // namespace

ExecutionAdmission::ExecutionAdmission(uint64_t bytes) : bytes_(bytes < kCountedRun ? 0 : bytes) {
    if (bytes_ == 0) return;
    Admitted& a = admitted();
    std::unique_lock guard(a.lock);
    uint64_t ticket = a.arrived++;
    // What the admitted transforms have mapped already is counted twice: a wait too many is
    // the price, never a buffer too few.
    a.left.wait(guard, [&] {
        if (ticket != a.next) return false;
        uint64_t together = plus(plus(a.bytes, bytes_), kFixedReserve);
        return a.bytes == 0 || canHold({together, together});
    });
    a.bytes += bytes_;
    ++a.next;
    guard.unlock();
    a.left.notify_all();  // the next in line may fit too
}

ExecutionAdmission::~ExecutionAdmission() {
    if (bytes_ == 0) return;
    Admitted& a = admitted();
    {
        std::lock_guard guard(a.lock);
        a.bytes -= bytes_;
    }
    a.left.notify_all();
}

}  // namespace vexor::cufftemu
