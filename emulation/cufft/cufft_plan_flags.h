// How the CUFFT stand-in plans its FFTW transforms, so that a benchmark can build the very
// plan a transform runs on and time it directly.
//
// A stand-in plan is one FFTW guru64 plan (fftw_plan_guru64_dft, _dft_r2c or _dft_c2r) of
// rank 1, 2 or 3, row-major, with one loop of `batch` transforms (batch is 1 for 2-D and 3-D).
// For a single 1-D transform that is the problem fftw_plan_dft_1d / fftw_plan_dft_r2c_1d /
// fftw_plan_dft_c2r_1d describe. Planning happens on 64-byte-aligned fftw_malloc arrays, in
// place or out of place, with the flags and thread count below; transforms then run through
// the new-array execute functions (fftw_execute_dft and its r2c/c2r forms).
#ifndef VEXOR_CUFFTEMU_PLAN_FLAGS_H
#define VEXOR_CUFFTEMU_PLAN_FLAGS_H

#include <fftw3.h>

#include <thread>

namespace vexor::cufftemu {

// Below this many points (all batches together) the thread start-up costs more than it saves.
constexpr long long kThreadedPoints = 1LL << 15;

// Threads FFTW gets for a transform of `points` points in all (fftw_plan_with_nthreads).
inline int planThreads(long long points) {
    if (points < kThreadedPoints) return 1;
    unsigned hardware = std::thread::hardware_concurrency();
    return hardware == 0 ? 1 : static_cast<int>(hardware);
}

// FFTW flags of a plan. Always FFTW_ESTIMATE: measuring 2^20 points takes seconds, far too
// long for a plan call. A 1-D complex-to-real transform out of place keeps its input (FFTW
// cannot keep it for more dimensions, and may then overwrite it, as the device library does).
// Buffers off FFTW's SIMD alignment run on an FFTW_UNALIGNED plan.
inline unsigned planFlags(bool complexToReal, int rank, bool inPlace, bool aligned) {
    unsigned flags = FFTW_ESTIMATE;
    if (complexToReal && rank == 1 && !inPlace) flags |= FFTW_PRESERVE_INPUT;
    if (!aligned) flags |= FFTW_UNALIGNED;
    return flags;
}

}  // namespace vexor::cufftemu

#endif
